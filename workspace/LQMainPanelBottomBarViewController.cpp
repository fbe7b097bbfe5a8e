/*
 * Builds the row of panel and zoom controls under the canvas and passes each click on to the
 * delegate. A click runs the matching slot of this class, which goes through forward and so does
 * nothing while no delegate is set. In the other direction, a zoom notification updates the
 * percentage label; the buttons themselves do not change it.
 */
#include "LQMainPanelBottomBarViewController.h"

#include "LQMainPanelBottomBarDelegate.h"
#include "LQScrollView.h"
#include "LocalizedKey.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

constexpr QSize kIconSize(20, 20);
constexpr int kPercentageWidth = 48;

} // namespace

LQMainPanelBottomBarViewController::LQMainPanelBottomBarViewController(const QObject* zoomSource,
                                                                       QWidget* parent)
    : QWidget(parent) {
    setupUi();
    // Registered after setupUi because the callback writes to the percentage label, which setupUi
    // creates.
    NotificationCenter::defaultCenter().addObserver(
        this, LQScrollView::ZoomPercentageChangeNotification, zoomSource,
        [this](const QVariant& object) { zoomPercentageChanged(object); });
}

// The command is a pointer to one of this class's own methods, so the button needs no knowledge of
// the delegate, which may be set or changed after the connection is made.
QToolButton* LQMainPanelBottomBarViewController::makeButton(
    const char* name, const char* tooltipKey,
    void (LQMainPanelBottomBarViewController::*command)()) {
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setIconSize(kIconSize);
    // A click or the Tab key does not move keyboard focus here, so key presses keep going to the
    // widget that had it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(LQLocalizedString(tooltipKey));
    connect(button, &QToolButton::clicked, this, command);
    return button;
}

void LQMainPanelBottomBarViewController::setupUi() {
    using Bar = LQMainPanelBottomBarViewController;
    _zoomOutButton =
        makeButton("zoomOutButton", LQKey("Zoom_Out_Tooltip"), &Bar::zoomOutButtonPressed);
    _zoomInButton = makeButton("zoomInButton", LQKey("Zoom_In_Tooltip"), &Bar::zoomInButtonPressed);
    _originalSizeButton = makeButton("originalSizeButton", LQKey("Actual_Size_Tooltip"),
                                     &Bar::originalSizeButtonPressed);
    _zoomFitButton =
        makeButton("zoomFitButton", LQKey("Fit_Screen_Tooltip"), &Bar::zoomFitButtonPressed);
    _panAndZoomButton =
        makeButton("panAndZoomButton", LQKey("PanAndZoom"), &Bar::panZoomButtonPressed);
    _showHideSidePanelButton = makeButton("showHideSidePanelButton", LQKey("Panels_Tooltip"),
                                          &Bar::showHideSidePanelButtonPressed);
    _showHideBottomPanelButton = makeButton("showHideBottomPanelButton", LQKey("Filmstrip_Tooltip"),
                                            &Bar::showHideBottomPanelButtonPressed);
    // Qt flips the checked state before it emits clicked, so the button already shows its new
    // state when the delegate is called.
    _showHideBottomPanelButton->setCheckable(true);
    _zoomPercentageLabel = new QLabel(this);
    _zoomPercentageLabel->setObjectName(QStringLiteral("zoomPercentageLabel"));
    // The minimum width keeps the neighbouring buttons in place as the text changes from "5%" to
    // "50%", as long as it fits.
    _zoomPercentageLabel->setMinimumWidth(kPercentageWidth);
    _zoomPercentageLabel->setAlignment(Qt::AlignCenter);

    // Panels on the left, zoom on the right, as the panels they toggle lie.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    row->addWidget(_showHideSidePanelButton);
    row->addWidget(_showHideBottomPanelButton);
    row->addStretch(1);
    for (QWidget* control :
         std::initializer_list<QWidget*>{_zoomOutButton, _zoomInButton, _originalSizeButton,
                                         _zoomFitButton, _zoomPercentageLabel, _panAndZoomButton})
        row->addWidget(control);
}

void LQMainPanelBottomBarViewController::zoomPercentageChanged(const QVariant& object) {
    // The number is shown as it arrives, without rounding: 50 becomes "50%" and 66.7 becomes
    // "66.7%". A value that has no text form leaves just the percent sign.
    _zoomPercentageLabel->setText(object.toString() + QLatin1Char('%'));
}

// The single place that checks for a delegate. The message points to a virtual method, so the call
// reaches the delegate's override, or the empty default if it has none.
void LQMainPanelBottomBarViewController::forward(void (LQMainPanelBottomBarDelegate::*message)()) {
    if (_delegate)
        (_delegate->*message)();
}

void LQMainPanelBottomBarViewController::zoomInButtonPressed() {
    forward(&LQMainPanelBottomBarDelegate::zoomInButtonPressed);
}

void LQMainPanelBottomBarViewController::zoomOutButtonPressed() {
    forward(&LQMainPanelBottomBarDelegate::zoomOutButtonPressed);
}

void LQMainPanelBottomBarViewController::originalSizeButtonPressed() {
    forward(&LQMainPanelBottomBarDelegate::originalSizeButtonPressed);
}

void LQMainPanelBottomBarViewController::zoomFitButtonPressed() {
    forward(&LQMainPanelBottomBarDelegate::zoomFitButtonPressed);
}

void LQMainPanelBottomBarViewController::panZoomButtonPressed() {
    forward(&LQMainPanelBottomBarDelegate::panZoomButtonPressed);
}

void LQMainPanelBottomBarViewController::showHideSidePanelButtonPressed() {
    forward(&LQMainPanelBottomBarDelegate::showHideSidePanelButtonPressed);
}

void LQMainPanelBottomBarViewController::showHideBottomPanelButtonPressed() {
    forward(&LQMainPanelBottomBarDelegate::showHideBottomPanelButtonPressed);
}
