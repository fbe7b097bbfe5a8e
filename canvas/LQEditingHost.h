#pragma once

class LQScrollView;

// What the document, the strokes and the canvas ask of the editing window
// (its main window controller). Every operation is optional.
class LQEditingHost {
public:
    virtual ~LQEditingHost() = default;
    virtual void cancelOperation() {}
    virtual void hideActivity() {}
    virtual void showActivity_blockInterface(bool blockInterface) { (void)blockInterface; }
    virtual void hidePanZoomView() {}
    virtual void setupUndoMenuItems() {}
    virtual void setMapViewImageNeedsUpdate(bool needsUpdate) { (void)needsUpdate; }
    // The side panel's "open the cut-out section".
    virtual void showCutOutView() {}
    virtual LQScrollView* scrollView() const { return nullptr; }
};
