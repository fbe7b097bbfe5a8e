#include "YBMainWindowController.h"

#include "LQScrollView.h"
#include "YBBottomPanelViewController.h"
#include "YBMainPanelTopBarViewController.h"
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

LQMainPanelTopBarViewController* YBMainWindowController::makeTopBar() {
    return new YBMainPanelTopBarViewController(*scrollView());
}

QString YBMainWindowController::alternateImageName(const QString& name) const {
    return QStringLiteral("yb_") + name.toLower();
}
