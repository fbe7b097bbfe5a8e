#pragma once

#include <QString>

// What the canvas asks of the window that shows it. Every operation is optional.
class LQEditingHost {
public:
    virtual ~LQEditingHost() = default;
    virtual void hidePanZoomView() {}
    virtual void setMapViewImageNeedsUpdate(bool needsUpdate) { (void)needsUpdate; }
    // Shows the busy box; `blockInterface` makes it cover and block the window.
    virtual void showActivity_blockInterface(bool blockInterface, const QString& label = {}) {
        (void)blockInterface;
        (void)label;
    }
};
