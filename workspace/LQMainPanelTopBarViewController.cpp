/*
 * Builds the row of undo, redo and save buttons and passes their clicks on by two routes: undo and
 * redo are posted as notifications, while save goes to the delegate. The widgets are created in
 * awakeFromNib, which one constructor calls at once and the other leaves to its caller. The bar
 * also keeps a reference to the canvas, which must outlive it, and flips the canvas's scrolling
 * when the toggle notification arrives.
 */
#include "LQMainPanelTopBarViewController.h"

#include "ASCSquiggleView.h"
#include "ImageNamed.h"
#include "LQMainPanelTopBarDelegate.h"
#include "LQScrollView.h"
#include "LocalizedKey.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <utility>

namespace {

constexpr int kButtonSize = 32;
constexpr QSize kIconSize(20, 20);
constexpr int kSeparatorHeight = 20;

} // namespace

LQMainPanelTopBarViewController::LQMainPanelTopBarViewController(LQScrollView& canvas,
                                                                 QWidget* parent)
    : LQMainPanelTopBarViewController(canvas, parent, DeferLoad{}) {
    awakeFromNib();
}

// Stores the canvas and builds nothing. Whoever uses this constructor has to call awakeFromNib
// before touching the buttons.
LQMainPanelTopBarViewController::LQMainPanelTopBarViewController(LQScrollView& canvas,
                                                                 QWidget* parent, DeferLoad)
    : QWidget(parent), _canvas(canvas) {
}

void LQMainPanelTopBarViewController::awakeFromNib() {
    // exchange sets the flag and returns its old value, so the first call builds the bar and later
    // ones return here. A second run would create the buttons and the observer again.
    if (std::exchange(_awake, true))
        return;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    _undoButton = makeButton(QStringLiteral("undo"), LQKey("Undo_Tooltip"));
    _firstSeparator = makeSeparator();
    _redoButton = makeButton(QStringLiteral("redo"), LQKey("Redo_Tooltip"));
    _secondSeparator = makeSeparator();
    _saveButton = makeButton(QStringLiteral("save"), LQKey("Save_Tooltip"));
    _thirdSeparator = makeSeparator();
    // It keeps its place in the row but takes no room while hidden, so redo and save are
    // neighbours.
    _secondSeparator->hide();
    for (QWidget* item :
         {static_cast<QWidget*>(_undoButton), _firstSeparator, static_cast<QWidget*>(_redoButton),
          _secondSeparator, static_cast<QWidget*>(_saveButton), _thirdSeparator})
        row->addWidget(item);
    row->addStretch(1);
    // Nothing to undo or redo until the document says so.
    _undoButton->setEnabled(false);
    _redoButton->setEnabled(false);
    connect(_undoButton, &QToolButton::clicked, this,
            &LQMainPanelTopBarViewController::undoButtonPressed);
    connect(_redoButton, &QToolButton::clicked, this,
            &LQMainPanelTopBarViewController::redoButtonPressed);
    connect(_saveButton, &QToolButton::clicked, this,
            &LQMainPanelTopBarViewController::saveButtonPressed);
    // One registration matters here: with two, a single notification would switch scrolling and
    // then switch it straight back.
    NotificationCenter::defaultCenter().addObserver(
        this, LQScrollView::ToggleScrollNotification,
        [this](const QVariant&) { toggleScrollNotificationReceived(); });
}

// The normal image "<name>_normal", the pressed one "<name>" (or the styled bar's).
QToolButton* LQMainPanelTopBarViewController::makeButton(const QString& name,
                                                         const char* tooltipKey) {
    auto* button = new QToolButton(this);
    button->setIcon(
        LQButtonImage(name + QStringLiteral("_normal"), alternateImageName(name), kIconSize));
    button->setIconSize(kIconSize);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setAutoRaise(true);
    button->setToolTip(LQLocalizedString(tooltipKey));
    return button;
}

QWidget* LQMainPanelTopBarViewController::makeSeparator() {
    auto* separator = new QWidget(this);
    separator->setFixedSize(1, kSeparatorHeight);
    separator->setAttribute(Qt::WA_StyledBackground);
    separator->setStyleSheet(QStringLiteral("background: #b0b0b0;"));
    return separator;
}

void LQMainPanelTopBarViewController::undoButtonPressed() {
    // The notification carries no payload and names this bar in its last argument. The bar does
    // not call the squiggle view itself.
    NotificationCenter::defaultCenter().post(ASCSquiggleView::UndoNotification, {}, this);
}

void LQMainPanelTopBarViewController::redoButtonPressed() {
    NotificationCenter::defaultCenter().post(ASCSquiggleView::RedoNotification, {}, this);
}

void LQMainPanelTopBarViewController::saveButtonPressed() {
    // Without a delegate the click has no effect.
    if (_delegate)
        _delegate->saveButtonPressed();
}

void LQMainPanelTopBarViewController::toggleScrollNotificationReceived() {
    // The new state depends on the current one, so two notifications in a row leave scrolling as
    // it was.
    _canvas.setScrollEnabled(!_canvas.scrollEnabled());
}
