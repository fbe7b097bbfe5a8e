#pragma once

#include "Filmstrip.h"

namespace tessivo {

// The installed filmstrip: its thumbnails in the orange accent.
class StyledFilmstrip : public Filmstrip {
    Q_OBJECT
public:
    explicit StyledFilmstrip(EditorWindow& window, QWidget* parent = nullptr);

protected:
    FilmstripItemDelegate* makeThumbItem(int itemHeight) override;
};

} // namespace tessivo
