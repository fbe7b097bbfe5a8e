#pragma once

// What the bottom bar under the canvas asks of the window. Every operation is optional.
class LQMainPanelBottomBarDelegate {
public:
    virtual ~LQMainPanelBottomBarDelegate() = default;
    virtual void zoomInButtonPressed() {}
    virtual void zoomOutButtonPressed() {}
    virtual void originalSizeButtonPressed() {}
    virtual void zoomFitButtonPressed() {}
    virtual void panZoomButtonPressed() {}
    virtual void showHideSidePanelButtonPressed() {}
    virtual void showHideBottomPanelButtonPressed() {}
};
