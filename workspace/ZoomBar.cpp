/*
 * Lays out the bar under the canvas and forwards its clicks as signals. The constructor creates
 * the controls, gives the zoom buttons their images, then sets the starting state through the same
 * public setters that later updates use. A click changes no icon here: the icons follow only when
 * setToolPanelShown, setFilmstripShown or setNavigatorOpen is called, so whoever handles the
 * signals has to report the new state back.
 */
#include "ZoomBar.h"

#include "BundledImages.h"
#include "Translations.h"
#include <QtGlobal>

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace tessivo {

namespace {

constexpr QSize kIconSize(20, 20);
constexpr int kPercentageWidth = 48;
const QColor kPercentageColor = Qt::white;

// The pressed image, in the accent, shows while the pointer is on the button.
void setButtonImages(QToolButton* button, const QString& name) {
    // "ZoomIn" pairs "ZoomIn_normal" with "ybZoomIn". The icon size is read here, so it must be
    // set beforehand.
    button->setIcon(buttonIcon(name + QStringLiteral("_normal"), QStringLiteral("yb") + name,
                               button->iconSize()));
}

} // namespace

ZoomBar::ZoomBar(QWidget* parent) : QWidget(parent) {
    // Comes first, because everything below dereferences the buttons it creates.
    setupUi();
    setButtonImages(_zoomInButton, QStringLiteral("ZoomIn"));
    setButtonImages(_zoomOutButton, QStringLiteral("ZoomOut"));
    setButtonImages(_originalSizeButton, QStringLiteral("ZoomOriginalSize"));
    setButtonImages(_zoomFitButton, QStringLiteral("ZoomFit"));
    // The window starts with both panels shown and the navigator closed.
    setToolPanelShown(true);
    setFilmstripShown(true);
    setNavigatorOpen(false);
}

QToolButton* ZoomBar::makeButton(const char* name, const char* tooltipKey,
                                 void (ZoomBar::*clicked)()) {
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setIconSize(kIconSize);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(qtTrId(tooltipKey));
    // Signal to signal: the bool that clicked carries is dropped, as the bar's signals take no
    // argument.
    connect(button, &QToolButton::clicked, this, clicked);
    return button;
}

void ZoomBar::setupUi() {
    using Bar = ZoomBar;
    _zoomOutButton =
        makeButton("zoomOutButton", QT_TRID_NOOP("Zoom_Out_Tooltip"), &Bar::zoomOutClicked);
    _zoomInButton =
        makeButton("zoomInButton", QT_TRID_NOOP("Zoom_In_Tooltip"), &Bar::zoomInClicked);
    _originalSizeButton = makeButton("originalSizeButton", QT_TRID_NOOP("Actual_Size_Tooltip"),
                                     &Bar::originalSizeClicked);
    _zoomFitButton =
        makeButton("zoomFitButton", QT_TRID_NOOP("Fit_Screen_Tooltip"), &Bar::zoomFitClicked);
    _panAndZoomButton =
        makeButton("panAndZoomButton", QT_TRID_NOOP("PanAndZoom"), &Bar::navigatorClicked);
    _showHideToolPanelButton = makeButton("showHideToolPanelButton", QT_TRID_NOOP("Panels_Tooltip"),
                                          &Bar::toolPanelToggleClicked);
    _showHideFilmstripButton = makeButton(
        "showHideFilmstripButton", QT_TRID_NOOP("Filmstrip_Tooltip"), &Bar::filmstripToggleClicked);
    // A checkable button flips by itself on a click, before clicked is emitted; setFilmstripShown
    // then sets the state that holds.
    _showHideFilmstripButton->setCheckable(true);
    _zoomPercentageLabel = new QLabel(this);
    _zoomPercentageLabel->setObjectName(QStringLiteral("zoomPercentageLabel"));
    _zoomPercentageLabel->setMinimumWidth(kPercentageWidth);
    _zoomPercentageLabel->setAlignment(Qt::AlignCenter);

    // Panels on the left, zoom on the right, as the panels they toggle lie.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    row->addWidget(_showHideToolPanelButton);
    row->addWidget(_showHideFilmstripButton);
    // The stretch takes the spare width and so pushes the two groups to opposite ends.
    row->addStretch(1);
    // The list type is spelled out because a mix of QToolButton* and QLabel* gives no single type
    // to deduce.
    for (QWidget* control :
         std::initializer_list<QWidget*>{_zoomOutButton, _zoomInButton, _originalSizeButton,
                                         _zoomFitButton, _zoomPercentageLabel, _panAndZoomButton})
        row->addWidget(control);
}

void ZoomBar::setZoomPercentage(int percentage) {
    _zoomPercentageLabel->setText(QString::number(percentage) + QLatin1Char('%'));
}

void ZoomBar::setNavigatorOpen(bool open) {
    _panAndZoomButton->setIcon(bundledIcon(open ? QStringLiteral("yb_pan_and_zoom")
                                                : QStringLiteral("pan_and_zoom_normal")));
    // The highlight is read from the palette at this call and written into the style sheet as a
    // fixed #rrggbb value, so a later palette change shows only after the next call.
    const QColor color = open ? palette().color(QPalette::Highlight) : kPercentageColor;
    _zoomPercentageLabel->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

void ZoomBar::setToolPanelShown(bool shown) {
    _showHideToolPanelButton->setIcon(
        bundledIcon(shown ? QStringLiteral("yb_menu_bar_side_close")
                          : QStringLiteral("menu_bar_side_open_normal")));
}

// Checked while the filmstrip is hidden.
void ZoomBar::setFilmstripShown(bool shown) {
    _showHideFilmstripButton->setIcon(
        bundledIcon(shown ? QStringLiteral("yb_menu_bar_bottom_close")
                          : QStringLiteral("menu_bar_bottom_open_normal")));
    // setChecked can emit toggled but not clicked, so reporting a state never sends out another
    // toggle request.
    _showHideFilmstripButton->setChecked(!shown);
}

} // namespace tessivo
