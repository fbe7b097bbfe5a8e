#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace tessivo {

// The thin bar under the canvas: zoom buttons, the zoom percentage, the
// navigator button and the side-panel and filmstrip toggles. Every button is
// signalled to the window, which tells the bar what its toggles now stand for.
class ZoomBar : public QWidget {
    Q_OBJECT
public:
    explicit ZoomBar(QWidget* parent = nullptr);

    // Shows the canvas's zoom, a whole number of percent.
    void setZoomPercentage(int percentage);
    // An open navigator shows in the palette's accent, on its button and on
    // the zoom percentage.
    void setNavigatorOpen(bool open);
    // Each toggle shows what a click would do to its panel.
    void setToolPanelShown(bool shown);
    void setFilmstripShown(bool shown);

    QToolButton* filmstripToggleButton() const { return _showHideFilmstripButton; }
    QLabel* zoomPercentageLabel() const { return _zoomPercentageLabel; }
    QToolButton* panAndZoomButton() const { return _panAndZoomButton; }
    QToolButton* showHideToolPanelButton() const { return _showHideToolPanelButton; }
    QToolButton* showHideFilmstripButton() const { return _showHideFilmstripButton; }
    QToolButton* zoomOutButton() const { return _zoomOutButton; }
    QToolButton* zoomInButton() const { return _zoomInButton; }
    QToolButton* originalSizeButton() const { return _originalSizeButton; }
    QToolButton* zoomFitButton() const { return _zoomFitButton; }

signals:
    void zoomInClicked();
    void zoomOutClicked();
    void originalSizeClicked();
    void zoomFitClicked();
    void navigatorClicked();
    void toolPanelToggleClicked();
    void filmstripToggleClicked();

private:
    QToolButton* makeButton(const char* name, const char* tooltipKey, void (ZoomBar::*clicked)());
    void setupUi();

    QLabel* _zoomPercentageLabel = nullptr;
    QToolButton* _panAndZoomButton = nullptr;
    QToolButton* _showHideToolPanelButton = nullptr;
    QToolButton* _showHideFilmstripButton = nullptr;
    QToolButton* _zoomOutButton = nullptr;
    QToolButton* _zoomInButton = nullptr;
    QToolButton* _originalSizeButton = nullptr;
    QToolButton* _zoomFitButton = nullptr;
};

} // namespace tessivo
