#pragma once

namespace tessivo {

// What the bottom bar under the canvas asks of the window. Every operation is optional.
class ZoomBarDelegate {
public:
    virtual ~ZoomBarDelegate() = default;
    virtual void zoomInButtonPressed() {}
    virtual void zoomOutButtonPressed() {}
    virtual void originalSizeButtonPressed() {}
    virtual void zoomFitButtonPressed() {}
    virtual void panZoomButtonPressed() {}
    virtual void showHideSidePanelButtonPressed() {}
    virtual void showHideBottomPanelButtonPressed() {}
};

} // namespace tessivo
