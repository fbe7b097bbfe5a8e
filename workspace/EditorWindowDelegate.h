#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace tessivo {

// What the editing window asks of its delegate (the menu controller). Every
// operation is optional.
class EditorWindowDelegate {
public:
    // Posted by the editing window's panels, heard by the menu controller:
    // open this photo (the object, a file URL); show the Open panel.
    static inline const QString OpenImageNotification =
        QStringLiteral("AppController_OpenImageNotification");
    static inline const QString FileOpenDialogNotification =
        QStringLiteral("AppController_FileOpenDialogNotification");
    // Save the picture; the menu controller announces the end of every save
    // that wrote a file or whose panel was cancelled.
    static inline const QString SaveImageNotification =
        QStringLiteral("AppController_SaveImageNotification");
    static inline const QString SaveImageDidFinishNotification =
        QStringLiteral("AppController_SaveImageDidFinishNotification");

    virtual ~EditorWindowDelegate() = default;
    // The photo being edited: where next and previous step from.
    virtual QUrl currentURL() const { return {}; }
    virtual void setCurrentURL(const QUrl& url) { (void)url; }
    // The window's close button: back to the home hub, after asking about
    // unsaved changes.
    virtual void showHomeWindowMenuAction() {}
    // The home hub shows its sample photos; the filmstrip then keeps its
    // folder controls off.
    virtual bool samplesEnabled() const { return false; }
    virtual void disableSamples() {}
    // Runs `proceed` once unsaved changes are saved or discarded, or at once
    // when there are none; `cancelled` when the user keeps them.
    virtual void askToSaveChangesThen(const std::function<void()>& proceed,
                                      const std::function<void()>& cancelled) {
        (void)cancelled;
        proceed();
    }
};

} // namespace tessivo
