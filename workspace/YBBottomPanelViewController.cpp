/*
 * Makes the filmstrip's thumbnails through an override, and calls awakeFromNib from the
 * constructor's body because virtual calls inside the base constructor cannot reach that override.
 */
#include "YBBottomPanelViewController.h"

#include "YBThumbCollectionViewItem.h"

YBBottomPanelViewController::YBBottomPanelViewController(LQMainWindowController& window,
                                                         QWidget* parent)
    : LQBottomPanelViewController(window, parent, DeferLoad{}) {
    awakeFromNib();
}

LQThumbCollectionViewItem* YBBottomPanelViewController::makeThumbItem(int itemHeight) {
    return new YBThumbCollectionViewItem(itemHeight, this);
}
