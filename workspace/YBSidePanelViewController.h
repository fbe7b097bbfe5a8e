#pragma once

#include "LQSidePanelViewController.h"

// The installed side panel: the orange accent of the styled window.
class YBSidePanelViewController : public LQSidePanelViewController {
    Q_OBJECT
public:
    static constexpr QColor kAccent{247, 150, 30};
    explicit YBSidePanelViewController(LQMainWindowController* controller,
                                       QWidget* parent = nullptr);

protected:
    QColor accentColor() const override { return kAccent; }
};
