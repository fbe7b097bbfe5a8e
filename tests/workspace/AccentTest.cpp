/*
 * Sets an unusual highlight colour for the application and checks single pixels of three widgets
 * and painters for it. The panel and the tile are created after the palette change and grabbed as
 * images; the filmstrip delegate paints straight into an image with the palette passed in its
 * style option.
 */
#include "BackdropTile.h"
#include "CropSection.h"
#include "FilmstripItemDelegate.h"
#include "ToolPanel.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace tessivo {

// The accent is the palette's highlight, as the app's appearance sets it:
// the crop orientation ring, a chosen backdrop's ring and the edited photo's
// thumbnail all follow it.
TEST(Accent, ThePanelsDrawTheirAccentInThePalettesHighlight) {
    const QPalette before = QApplication::palette();
    // The palette belongs to the whole application, so it is put back when the test ends, however
    // it ends, for the tests that follow.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    QPalette palette = before;
    palette.setColor(QPalette::Highlight, QColor(20, 200, 120));
    QApplication::setPalette(palette);
    const QColor accent = palette.color(QPalette::Highlight);

    ToolPanel panel(nullptr);
    panel.resize(ToolPanel::kPanelWidth, 800);
    panel.toggleCropSection();
    panel.show();
    QFrame& ring = *panel.cropSection()->portraitHighlight();
    // The middle of the top row lies on the ring, away from its corners.
    EXPECT_EQ(ring.grab().toImage().pixelColor(ring.width() / 2, 0), accent);

    BackdropTile tile(0, QString(), false);
    tile.resize(BackdropTile::kItemSize, BackdropTile::kItemSize);
    tile.setSelected(true);
    // Sampled one pixel down from the tile's top edge.
    EXPECT_EQ(tile.grab().toImage().pixelColor(BackdropTile::kItemSize / 2, 1), accent);

    QStandardItemModel model(1, 1);
    FilmstripItemDelegate delegate(100);
    QImage cell(FilmstripItemDelegate::kItemWidth, 100, QImage::Format_RGB32);
    QStyleOptionViewItem option;
    option.rect = cell.rect();
    option.palette = palette;
    option.state = QStyle::State_Selected;
    QPainter painter(&cell);
    // The model's item holds no data, so no photo covers the middle of the cell and the selection
    // colour shows there.
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();
    EXPECT_EQ(cell.pixelColor(cell.width() / 2, cell.height() / 2), accent);
}

} // namespace tessivo
