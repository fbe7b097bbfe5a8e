/*
 * Prefixes the top bar's alternate image names; awakeFromNib runs in this constructor's body, as
 * virtual calls inside the base constructor would miss the override.
 */
#include "YBMainPanelTopBarViewController.h"

YBMainPanelTopBarViewController::YBMainPanelTopBarViewController(LQScrollView& canvas,
                                                                 QWidget* parent)
    : LQMainPanelTopBarViewController(canvas, parent, DeferLoad{}) {
    awakeFromNib();
}

QString YBMainPanelTopBarViewController::alternateImageName(const QString& name) const {
    // The case is kept: "Crop" would give "yb_Crop".
    return QStringLiteral("yb_") + name;
}
