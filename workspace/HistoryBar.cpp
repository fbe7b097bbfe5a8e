/*
 * Builds a row of undo, redo and save buttons followed by a checkable before/after button, and
 * turns clicks on the first three into the bar's own signals. The constructor creates each widget
 * as a child of the bar, adds them to the layout from left to right and connects the signals last.
 * The before/after button is not connected here; other code reaches it through
 * beforeAfterButton().
 */
#include "HistoryBar.h"

#include "BundledImages.h"
#include "Translations.h"
#include <QtGlobal>

#include <QHBoxLayout>
#include <QToolButton>

namespace tessivo {

namespace {

constexpr int kButtonSize = 32;
constexpr QSize kIconSize(20, 20);
constexpr int kSeparatorHeight = 20;

} // namespace

HistoryBar::HistoryBar(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    // QT_TRID_NOOP only marks the id for translation and returns it unchanged; makeButton looks
    // the text up with qtTrId.
    _undoButton = makeButton(QStringLiteral("undo"), QT_TRID_NOOP("Undo_Tooltip"), Shortcut::Undo);
    _firstSeparator = makeSeparator();
    _redoButton = makeButton(QStringLiteral("redo"), QT_TRID_NOOP("Redo_Tooltip"), Shortcut::Redo);
    _secondSeparator = makeSeparator();
    _saveButton = makeButton(QStringLiteral("save"), QT_TRID_NOOP("Save_Tooltip"), Shortcut::Save);
    _thirdSeparator = makeSeparator();
    // The layout skips a hidden widget, so redo and save stand side by side with no line between
    // them.
    _secondSeparator->hide();
    // This button shows text instead of an icon, so it bypasses makeButton: only its height is
    // fixed and its width follows the translated text.
    _beforeAfterButton = new QToolButton(this);
    _beforeAfterButton->setText(qtTrId("BeforeAfter_Button"));
    _beforeAfterButton->setToolTip(
        Shortcuts::withKey(qtTrId("BeforeAfter_Tooltip"), Shortcut::ShowOriginal));
    _beforeAfterButton->setFixedHeight(kButtonSize);
    _beforeAfterButton->setAutoRaise(true);
    _beforeAfterButton->setCheckable(true);
    // The casts give the list one element type, which the compiler cannot deduce from mixed
    // pointers.
    for (QWidget* item :
         {static_cast<QWidget*>(_undoButton), _firstSeparator, static_cast<QWidget*>(_redoButton),
          _secondSeparator, static_cast<QWidget*>(_saveButton), _thirdSeparator,
          static_cast<QWidget*>(_beforeAfterButton)})
        row->addWidget(item);
    row->addStretch(1);
    // Nothing to undo or redo until the document says so.
    _undoButton->setEnabled(false);
    _redoButton->setEnabled(false);
    connect(_undoButton, &QToolButton::clicked, this, &HistoryBar::undoRequested);
    connect(_redoButton, &QToolButton::clicked, this, &HistoryBar::redoRequested);
    connect(_saveButton, &QToolButton::clicked, this, &HistoryBar::saveRequested);
}

// The normal image "<name>_normal", the pressed one "yb_<name>" in the accent.
QToolButton* HistoryBar::makeButton(const QString& name, const char* tooltipKey,
                                    Shortcut shortcut) {
    auto* button = new QToolButton(this);
    button->setIcon(
        buttonIcon(name + QStringLiteral("_normal"), QStringLiteral("yb_") + name, kIconSize));
    button->setIconSize(kIconSize);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setAutoRaise(true);
    button->setToolTip(Shortcuts::withKey(qtTrId(tooltipKey), shortcut));
    return button;
}

QWidget* HistoryBar::makeSeparator() {
    auto* separator = new QWidget(this);
    separator->setFixedSize(1, kSeparatorHeight);
    separator->setAttribute(Qt::WA_StyledBackground);
    separator->setStyleSheet(QStringLiteral("background: #b0b0b0;"));
    return separator;
}

} // namespace tessivo
