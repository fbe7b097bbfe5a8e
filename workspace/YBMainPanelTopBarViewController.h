#pragma once

#include "LQMainPanelTopBarViewController.h"

// The top bar as installed: its pressed images in the orange accent.
class YBMainPanelTopBarViewController : public LQMainPanelTopBarViewController {
    Q_OBJECT
public:
    explicit YBMainPanelTopBarViewController(LQScrollView& canvas, QWidget* parent = nullptr);

protected:
    QString alternateImageName(const QString& name) const override;
};
