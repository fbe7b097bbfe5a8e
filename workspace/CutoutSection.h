#pragma once

#include <QSizeF>
#include <QWidget>

#include <cstdint>

class QAbstractButton;
class QCheckBox;
class QLayout;
class QLabel;
class QSlider;
class QToolButton;

namespace tessivo {

class ClickableLabel;
class ValueControls;

// The cut-out section of the tool panel: the keep, remove and edge detail
// brushes, the eraser, the brush size, smooth or detailed edges, the edge
// blur, edge colour cleaning and the quality of the first pass. It knows no
// canvas: it says what the user chose, and only the edge style and edge
// colour cleaning are stored, being the user's settings.
class CutoutSection : public QWidget {
    Q_OBJECT
public:
    // The brush size is a share of the photo's longer side, so one setting
    // looks the same on any photo; the controls show it in photo pixels, the
    // size of the circle on the photo. The largest marks a 24 MP subject in a
    // handful of strokes, the smallest is one pixel for details.
    static constexpr double kDefaultBrushShare = 1.0 / 30;
    static constexpr double kMaximumBrushShare = 1.0 / 8;
    static constexpr int kBrushSizeMinimum = 1;
    static constexpr int kEdgeBlurMaximum = 20;
    // The quality slider works in hundredths; 0, 1 and 2 are its marks.
    static constexpr int kQualitySteps = 100;
    static constexpr int kQualityMaximum = 2;

    explicit CutoutSection(QWidget* parent = nullptr);

    // A Stroke brush type; the eraser only while there is something to erase.
    void chooseBrush(int32_t brushType);
    int32_t brush() const { return _brush; }
    // Without strokes to erase the eraser is off, and left if it was chosen.
    void setEraserEnabled(bool enabled);
    // Show a value without emitting anything.
    void setEdgeBlur(double radius);
    void setQuality(double quality);
    bool cleansEdgeColours() const;
    // Detailed edges take their softness from the photo, so the edge blur is
    // off while they are chosen.
    bool detailedEdges() const;
    void setCleansEdgeColours(bool clean);
    // The photo the brush paints on: the size controls reach its share and
    // show the chosen share in its pixels, and brushSizeChanged() says so.
    void setPhotoSize(const QSizeF& size);
    // The chosen share of the longer side; it carries over to the next photo.
    double brushShare() const { return _brushShare; }
    // Shows `share` of the photo's longer side, and brushSizeChanged() says so.
    void setBrushShare(double share);

    ValueControls* brushSizeControls() const { return _brushSize; }
    ValueControls* edgeBlurControls() const { return _edgeBlur; }
    QCheckBox* edgeColourCleaningBox() const { return _cleanEdgeColours; }
    QSlider* qualitySlider() const { return _quality; }
    QToolButton* eraseButton() const { return _rows[kErase].button; }
    QToolButton* detailButton() const { return _rows[kDetail].button; }
    QAbstractButton* smoothEdgesButton() const { return _smoothEdges; }
    QAbstractButton* detailedEdgesButton() const { return _detailedEdges; }

signals:
    void brushChosen(int32_t brushType);
    // The brush size in pixels of the photo.
    void brushSizeChanged(double size);
    void edgeBlurChanged(double radius);
    void edgeColourCleaningChanged(bool clean);
    void detailedEdgesChanged(bool detailed);
    void qualityChanged(double quality);

private:
    // Rows in the order shown; each row's brush type is kRowBrush[row].
    enum Row { kKeep, kRemove, kDetail, kErase, kRowCount };
    struct BrushRow {
        QToolButton* button = nullptr;
        ClickableLabel* label = nullptr;
        QLabel* marker = nullptr;
    };
    QWidget* makeBrushRow(Row row, const QString& title, const QString& tooltip);
    void commitBrushSize(double size);
    // The share follows a size the user chose in pixels of this photo.
    void chooseBrushSize(double size);
    void commitEdgeBlur(double radius);
    QLayout* makeEdgeChoice();
    void showEdgeStyle(bool detailed);
    void showBrushShare();

    BrushRow _rows[kRowCount];
    int32_t _brush = 0;
    ValueControls* _brushSize = nullptr;
    double _brushShare = kDefaultBrushShare;
    double _longerSide = 0.0;
    ValueControls* _edgeBlur = nullptr;
    QLabel* _edgeBlurLabel = nullptr;
    QAbstractButton* _smoothEdges = nullptr;
    QAbstractButton* _detailedEdges = nullptr;
    QCheckBox* _cleanEdgeColours = nullptr;
    QSlider* _quality = nullptr;
};

} // namespace tessivo
