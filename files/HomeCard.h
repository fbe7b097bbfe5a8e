#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPainter;
class QToolButton;

namespace tessivo {

// One cell of the home hub's grid: the preview, the name, and while the
// mouse is over it the file's details and (for recent files) a delete button.
class HomeCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCellWidth = 240;
    static constexpr int kCellHeight = 230;
    static constexpr int kNameHeight = 32;
    static constexpr int kHoveredMetadataHeight = 130;
    static constexpr double kDimmedNameOpacity = 0.5;
    static constexpr int kDeleteCornerSize = 44;
    // Filled with the upper-cased extension and the bit depth.
    static constexpr const char* kFormatWithDepth = "%1 %2-bit";

    explicit HomeCard(QWidget* parent = nullptr);

    // `path` is the folder shown; `format` the bit depth once known.
    void setupItemWithImage(const QImage& image, const QString& name, const QString& path,
                            const QString& format, const QString& dimensions, const QString& size,
                            const QString& date);
    // The cell number that selections, deletions and hover report.
    void setIndex(int index);
    int index() const { return _index; }

    // The path of the record shown: a preview that arrives late is dropped
    // when the cell shows another record by then.
    QString itemID() const { return _itemID; }
    void setItemID(const QString& itemID) { _itemID = itemID; }

    void setHoverState(bool hovered, bool deletable);
    bool isDeleteButtonShown() const;
    int metadataHeight() const;
    QImage image() const { return _image; }
    QToolButton* deleteButton() const { return _deleteButton; }

signals:
    void selected(int index);
    void deleteButtonPressed(int index);
    void hoverChanged(int index, bool entered);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* addMetadataLabel();
    void layoutOverlays();
    QRect imageRect() const;
    void paintDeleteCorner(QPainter& painter) const;

    QImage _image;
    QPixmap _scaled;
    QString _itemID;
    int _index = -1;
    bool _pressed = false;
    bool _hovered = false;
    QWidget* _nameContainer = nullptr;
    QGraphicsOpacityEffect* _nameOpacity = nullptr;
    QLabel* _nameLabel = nullptr;
    QWidget* _metadataView = nullptr;
    QLabel* _folderLabel = nullptr;
    QLabel* _formatLabel = nullptr;
    QLabel* _dimensionsLabel = nullptr;
    QLabel* _fileSizeLabel = nullptr;
    QLabel* _dateLabel = nullptr;
    QToolButton* _deleteButton = nullptr;
};

} // namespace tessivo
