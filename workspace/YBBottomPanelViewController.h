#pragma once

#include "LQBottomPanelViewController.h"

// The installed filmstrip: its thumbnails in the orange accent.
class YBBottomPanelViewController : public LQBottomPanelViewController {
    Q_OBJECT
public:
    explicit YBBottomPanelViewController(LQMainWindowController& window, QWidget* parent = nullptr);

protected:
    LQThumbCollectionViewItem* makeThumbItem(int itemHeight) override;
};
