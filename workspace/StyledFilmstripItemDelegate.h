#pragma once

#include "FilmstripItemDelegate.h"

namespace tessivo {

// The installed thumbnail: the orange accent of the styled window.
class StyledFilmstripItemDelegate : public FilmstripItemDelegate {
    Q_OBJECT
public:
    using FilmstripItemDelegate::FilmstripItemDelegate;

protected:
    QColor selectedColor() const override { return QColor(247, 150, 30); }
};

} // namespace tessivo
