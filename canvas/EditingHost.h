#pragma once

#include <QString>

namespace tessivo {

// What the canvas asks of the window that shows it. Every operation is optional.
class EditingHost {
public:
    virtual ~EditingHost() = default;
    virtual void hidePanZoomView() {}
    virtual void setMapViewImageNeedsUpdate(bool needsUpdate) { (void)needsUpdate; }
    // Shows the busy box; `blockInterface` makes it cover and block the window.
    virtual void showBusy(bool blockInterface, const QString& label = {}) {
        (void)blockInterface;
        (void)label;
    }
};

} // namespace tessivo
