#pragma once

namespace tessivo {

// What the filmstrip tells the editing window. Every operation is optional.
class FilmstripDelegate {
public:
    virtual ~FilmstripDelegate() = default;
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

} // namespace tessivo
