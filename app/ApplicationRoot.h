#pragma once

#include "AppController.h"
#include "CutoutRunner.h"
#include "DesktopRequests.h"
#include "Document.h"

#include <QStringList>

namespace tessivo {

class SingleInstance;

// Where the application's long-lived objects are made and wired: the
// document, the engine's runner, the application controller with its windows, and
// the delegate that answers the desktop. Nothing else looks them up.
class ApplicationRoot {
public:
    ApplicationRoot();

    // Second launches hand their photos and reopen requests in through `instance`.
    void listenTo(SingleInstance& instance);
    // Shows the home hub, then opens `paths` once the event loop runs.
    void start(const QStringList& paths);

    Document& document() { return _document; }
    AppController& appController() { return _appController; }
    DesktopRequests& delegate() { return _delegate; }

private:
    // Declared in the order they depend on each other.
    Document _document;
    CutoutRunner _runner;
    AppController _appController;
    DesktopRequests _delegate;
};

} // namespace tessivo
