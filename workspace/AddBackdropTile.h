#pragma once

#include "BackdropTile.h"

namespace tessivo {

// The grid's last cell: a plus sign that adds a backdrop from a file.
class AddBackdropTile : public BackdropTile {
    Q_OBJECT
public:
    explicit AddBackdropTile(int index, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tessivo
