#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

class QMenu;

namespace tessivo {

// One backdrop of the photomontage grid: its thumbnail, filling the square
// with its proportions kept, and a ring in the accent (the palette's
// highlight) while it is the backdrop on the canvas. A user's backdrop offers
// Remove on a right click or a control-click; such a click never chooses it.
class BackdropTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemSize = 75;
    static constexpr int kBorderWidth = 6;

    BackdropTile(int index, const QString& path, bool removable, QWidget* parent = nullptr);

    int index() const { return _index; }
    // Where the thumbnail comes from: a late thumbnail of another path is ignored.
    QString path() const { return _path; }
    bool isRemovable() const { return _isRemovable; }
    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    void setThumbnail(const QImage& image);
    const QImage& thumbnail() const { return _thumbnail; }
    // The open context menu, if any.
    QMenu* contextMenu() const { return _menu; }

signals:
    void chosen(int index);
    void removeRequested(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QColor accentColor() const;

private:
    void removeItem();

    int _index;
    QString _path;
    bool _isRemovable;
    bool _selected = false;
    QImage _thumbnail;
    QMenu* _menu = nullptr;
};

} // namespace tessivo
