/*
 * Customises the base window through overrides: each returns a yb variant of a panel or bar, or
 * the colour and image names that go with it. awakeFromNib is called in the constructor's body,
 * where virtual calls already reach these overrides.
 */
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

LQMainWindowController::BottomBarStyle YBMainWindowController::bottomBarStyle() const {
    // The values are positional and mostly strings, so two in the wrong order would still compile.
    return {QColor(247, 150, 30),
            QStringLiteral("ybZoomIn"),
            QStringLiteral("ybZoomOut"),
            QStringLiteral("ybZoomOriginalSize"),
            QStringLiteral("ybZoomFit"),
            QStringLiteral("yb_pan_and_zoom"),
            QStringLiteral("yb_menu_bar_side_close"),
            QStringLiteral("yb_menu_bar_bottom_close")};
}

LQMainPanelTopBarViewController* YBMainWindowController::makeTopBar() {
    // scrollView() is dereferenced, so it must be non-null before the top bar is made.
    return new YBMainPanelTopBarViewController(*scrollView());
}

QString YBMainWindowController::alternateImageName(const QString& name) const {
    // Lower-cased before the prefix: "ZoomIn" gives "yb_zoomin".
    return QStringLiteral("yb_") + name.toLower();
}
