#pragma once

// What the filmstrip tells the editing window. Every operation is optional.
class LQBottomPanelDelegate {
public:
    virtual ~LQBottomPanelDelegate() = default;
    // The shown folder changed through one of these controls.
    virtual void browseButtonPressed() {}
    virtual void previousFolderButtonPressed() {}
    virtual void nextFolderButtonPressed() {}
    virtual void goUpFolderButtonPressed() {}
    virtual void pathControlPressed() {}
    // Steps to the neighbouring photo of the folder.
    virtual void showPreviousImageButtonPressed() {}
    virtual void showNextImageButtonPressed() {}
};
