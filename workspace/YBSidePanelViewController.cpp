#include "YBSidePanelViewController.h"

YBSidePanelViewController::YBSidePanelViewController(LQMainWindowController* controller,
                                                     QWidget* parent)
    : LQSidePanelViewController(controller, parent) {
    // The base constructor styled with its own accent.
    applyStyle();
}
