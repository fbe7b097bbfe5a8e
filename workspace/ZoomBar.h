#pragma once

#include <QVariant>
#include <QWidget>

class QLabel;
class QToolButton;

namespace tessivo {

class ZoomBarDelegate;

// The thin bar under the canvas: zoom buttons, the zoom percentage, the
// navigator button and the side-panel and filmstrip toggles. Every button
// goes to the delegate, which also gives the buttons their images.
class ZoomBar : public QWidget {
    Q_OBJECT
public:
    // Shows the zoom of the canvas `zoomSource`.
    explicit ZoomBar(const QObject* zoomSource, QWidget* parent = nullptr);

    void setDelegate(ZoomBarDelegate* delegate) { _delegate = delegate; }

    void zoomInButtonPressed();
    void zoomOutButtonPressed();
    void originalSizeButtonPressed();
    void zoomFitButtonPressed();
    void panZoomButtonPressed();
    void showHideSidePanelButtonPressed();
    void showHideBottomPanelButtonPressed();
    // The object is the zoom in percent, a whole number.
    void zoomPercentageChanged(const QVariant& object);

    QToolButton* filmstripToggleButton() const { return _showHideBottomPanelButton; }
    QLabel* zoomPercentageLabel() const { return _zoomPercentageLabel; }
    QToolButton* panAndZoomButton() const { return _panAndZoomButton; }
    QToolButton* showHideSidePanelButton() const { return _showHideSidePanelButton; }
    QToolButton* showHideBottomPanelButton() const { return _showHideBottomPanelButton; }
    QToolButton* zoomOutButton() const { return _zoomOutButton; }
    QToolButton* zoomInButton() const { return _zoomInButton; }
    QToolButton* originalSizeButton() const { return _originalSizeButton; }
    QToolButton* zoomFitButton() const { return _zoomFitButton; }

private:
    QToolButton* makeButton(const char* name, const char* tooltipKey, void (ZoomBar::*command)());
    void setupUi();
    void forward(void (ZoomBarDelegate::*message)());

    ZoomBarDelegate* _delegate = nullptr;
    QLabel* _zoomPercentageLabel = nullptr;
    QToolButton* _panAndZoomButton = nullptr;
    QToolButton* _showHideSidePanelButton = nullptr;
    QToolButton* _showHideBottomPanelButton = nullptr;
    QToolButton* _zoomOutButton = nullptr;
    QToolButton* _zoomInButton = nullptr;
    QToolButton* _originalSizeButton = nullptr;
    QToolButton* _zoomFitButton = nullptr;
};

} // namespace tessivo
