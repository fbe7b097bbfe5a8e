#pragma once

#include "LQMainWindowController.h"

// The editing window as installed: the styled side panel and filmstrip, and
// their accent colour.
class YBMainWindowController : public LQMainWindowController {
    Q_OBJECT
public:
    YBMainWindowController(LQUndoManager& document, LQCutoutRunner& runner,
                           QWidget* parent = nullptr);

protected:
    LQSidePanelViewController* makeSidePanel() override;
    LQBottomPanelViewController* makeBottomPanel() override;
    BottomBarStyle bottomBarStyle() const override;
    LQMainPanelTopBarViewController* makeTopBar() override;
    QString alternateImageName(const QString& name) const override;
};
