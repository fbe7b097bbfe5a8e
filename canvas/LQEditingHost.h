#pragma once

// What the canvas asks of the window that shows it. Every operation is optional.
class LQEditingHost {
public:
    virtual ~LQEditingHost() = default;
    virtual void hidePanZoomView() {}
    virtual void setMapViewImageNeedsUpdate(bool needsUpdate) { (void)needsUpdate; }
};
