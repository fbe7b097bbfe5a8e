#pragma once

#include <QString>

namespace tessivo {

// What the home hub asks of its window's delegate (the menu controller).
class HomeWindowDelegate {
public:
    virtual ~HomeWindowDelegate() = default;
    // An empty path asks for the Open panel; otherwise the file to open.
    virtual void openImage(const QString& path) { (void)path; }
    // The home window was closed by the user.
    virtual void homeWindowDidClose() {}
};

} // namespace tessivo
