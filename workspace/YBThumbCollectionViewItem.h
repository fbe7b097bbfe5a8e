#pragma once

#include "LQThumbCollectionViewItem.h"

// The installed thumbnail: the orange accent of the styled window.
class YBThumbCollectionViewItem : public LQThumbCollectionViewItem {
    Q_OBJECT
public:
    using LQThumbCollectionViewItem::LQThumbCollectionViewItem;

protected:
    QColor selectedColor() const override { return QColor(247, 150, 30); }
};
