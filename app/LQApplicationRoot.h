#pragma once

#include "AppDelegate.h"
#include "LQCutoutRunner.h"
#include "LQMenuController.h"
#include "LQUndoManager.h"

#include <QStringList>

class LQSingleInstance;

// Where the application's long-lived objects are made and wired: the
// document, the engine's runner, the menu controller with its windows, and
// the delegate that answers the desktop. Nothing else looks them up.
class LQApplicationRoot {
public:
    LQApplicationRoot();

    // Second launches hand their photos and reopen requests in through `instance`.
    void listenTo(LQSingleInstance& instance);
    // Shows the home hub, then opens `paths` once the event loop runs.
    void start(const QStringList& paths);

    LQUndoManager& document() { return _document; }
    LQMenuController& menuController() { return _menuController; }
    AppDelegate& delegate() { return _delegate; }

private:
    // Declared in the order they depend on each other.
    LQUndoManager _document;
    LQCutoutRunner _runner;
    LQMenuController _menuController;
    AppDelegate _delegate;
};
