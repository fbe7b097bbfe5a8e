#include "YBMainWindowController.h"

#include "YBSidePanelViewController.h"

YBMainWindowController::YBMainWindowController(QWidget* parent)
    : LQMainWindowController(parent, DeferLoad{}) {
    awakeFromNib();
}

LQSidePanelViewController* YBMainWindowController::makeSidePanel() {
    return new YBSidePanelViewController(this);
}
