#include "YBMainWindowController.h"

#include "YBBottomPanelViewController.h"
#include "YBSidePanelViewController.h"

YBMainWindowController::YBMainWindowController(LQUndoManager& document, LQCutoutRunner& runner,
                                               QWidget* parent)
    : LQMainWindowController(document, runner, parent, DeferLoad{}) {
    awakeFromNib();
}

LQSidePanelViewController* YBMainWindowController::makeSidePanel() {
    return new YBSidePanelViewController(this);
}

LQBottomPanelViewController* YBMainWindowController::makeBottomPanel() {
    return new YBBottomPanelViewController(*this);
}
