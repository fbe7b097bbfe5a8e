/*
 * Makes a filmstrip use the styled thumbnail delegate; awakeFromNib waits for this constructor so
 * that virtual calls reach makeThumbItem here.
 */
#include "StyledFilmstrip.h"

#include "StyledFilmstripItemDelegate.h"

namespace tessivo {

StyledFilmstrip::StyledFilmstrip(EditorWindow& window, QWidget* parent)
    : Filmstrip(window, parent, DeferLoad{}) {
    awakeFromNib();
}

FilmstripItemDelegate* StyledFilmstrip::makeThumbItem(int itemHeight) {
    return new StyledFilmstripItemDelegate(itemHeight, this);
}

} // namespace tessivo
