#include "ZoomBar.h"

#include "Canvas.h"
#include "NotificationCenter.h"
#include "Translations.h"
#include "ZoomBarDelegate.h"
#include <QtGlobal>

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace tessivo {

namespace {

constexpr QSize kIconSize(20, 20);
constexpr int kPercentageWidth = 48;

} // namespace

ZoomBar::ZoomBar(const QObject* zoomSource, QWidget* parent) : QWidget(parent) {
    setupUi();
    NotificationCenter::defaultCenter().addObserver(
        this, Canvas::ZoomPercentageChangeNotification, zoomSource,
        [this](const QVariant& object) { zoomPercentageChanged(object); });
}

QToolButton* ZoomBar::makeButton(const char* name, const char* tooltipKey,
                                 void (ZoomBar::*command)()) {
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setIconSize(kIconSize);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(qtTrId(tooltipKey));
    connect(button, &QToolButton::clicked, this, command);
    return button;
}

void ZoomBar::setupUi() {
    using Bar = ZoomBar;
    _zoomOutButton =
        makeButton("zoomOutButton", QT_TRID_NOOP("Zoom_Out_Tooltip"), &Bar::zoomOutButtonPressed);
    _zoomInButton =
        makeButton("zoomInButton", QT_TRID_NOOP("Zoom_In_Tooltip"), &Bar::zoomInButtonPressed);
    _originalSizeButton = makeButton("originalSizeButton", QT_TRID_NOOP("Actual_Size_Tooltip"),
                                     &Bar::originalSizeButtonPressed);
    _zoomFitButton =
        makeButton("zoomFitButton", QT_TRID_NOOP("Fit_Screen_Tooltip"), &Bar::zoomFitButtonPressed);
    _panAndZoomButton =
        makeButton("panAndZoomButton", QT_TRID_NOOP("PanAndZoom"), &Bar::panZoomButtonPressed);
    _showHideSidePanelButton = makeButton("showHideSidePanelButton", QT_TRID_NOOP("Panels_Tooltip"),
                                          &Bar::showHideSidePanelButtonPressed);
    _showHideBottomPanelButton =
        makeButton("showHideBottomPanelButton", QT_TRID_NOOP("Filmstrip_Tooltip"),
                   &Bar::showHideBottomPanelButtonPressed);
    _showHideBottomPanelButton->setCheckable(true);
    _zoomPercentageLabel = new QLabel(this);
    _zoomPercentageLabel->setObjectName(QStringLiteral("zoomPercentageLabel"));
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

void ZoomBar::zoomPercentageChanged(const QVariant& object) {
    _zoomPercentageLabel->setText(object.toString() + QLatin1Char('%'));
}

void ZoomBar::forward(void (ZoomBarDelegate::*message)()) {
    if (_delegate)
        (_delegate->*message)();
}

void ZoomBar::zoomInButtonPressed() {
    forward(&ZoomBarDelegate::zoomInButtonPressed);
}

void ZoomBar::zoomOutButtonPressed() {
    forward(&ZoomBarDelegate::zoomOutButtonPressed);
}

void ZoomBar::originalSizeButtonPressed() {
    forward(&ZoomBarDelegate::originalSizeButtonPressed);
}

void ZoomBar::zoomFitButtonPressed() {
    forward(&ZoomBarDelegate::zoomFitButtonPressed);
}

void ZoomBar::panZoomButtonPressed() {
    forward(&ZoomBarDelegate::panZoomButtonPressed);
}

void ZoomBar::showHideSidePanelButtonPressed() {
    forward(&ZoomBarDelegate::showHideSidePanelButtonPressed);
}

void ZoomBar::showHideBottomPanelButtonPressed() {
    forward(&ZoomBarDelegate::showHideBottomPanelButtonPressed);
}

} // namespace tessivo
