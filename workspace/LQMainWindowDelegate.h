#pragma once

#include <QUrl>

// What the editing window asks of its delegate (the menu controller). Every
// operation is optional.
class LQMainWindowDelegate {
public:
    virtual ~LQMainWindowDelegate() = default;
    // The photo being edited: where next and previous step from.
    virtual QUrl currentURL() const { return {}; }
    virtual void setCurrentURL(const QUrl& url) { (void)url; }
    // The window's close button: back to the home hub, after asking about
    // unsaved changes.
    virtual void showHomeWindowMenuAction() {}
};
