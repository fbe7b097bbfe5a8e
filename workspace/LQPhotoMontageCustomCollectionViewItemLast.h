#pragma once

#include "LQPhotoMontageCustomCollectionViewItem.h"

// The grid's last cell: a plus sign that adds a backdrop from a file.
class LQPhotoMontageCustomCollectionViewItemLast : public LQPhotoMontageCustomCollectionViewItem {
    Q_OBJECT
public:
    explicit LQPhotoMontageCustomCollectionViewItemLast(int index, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
