#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace tessivo {

// The crop section of the tool panel: the ratio chooser (custom, original,
// square, then the fixed ratios in the chosen orientation), the portrait and
// landscape buttons and the Crop button. It knows no canvas: the panel turns
// its signals into the crop tool's settings.
class CropSection : public QWidget {
    Q_OBJECT
public:
    explicit CropSection(QWidget* parent = nullptr);

    // A CropTool ratio index, shown in the chooser and passed on.
    void chooseRatio(int index);
    void choosePortrait();
    void chooseLandscape();
    // Back to "Original", turned the way the photo is.
    void reset(bool landscapePhoto);

    QComboBox* ratioChooser() const { return _chooser; }
    QToolButton* portraitButton() const { return _portrait; }
    QToolButton* landscapeButton() const { return _landscape; }
    QFrame* portraitHighlight() const { return _portraitHighlight; }
    QFrame* landscapeHighlight() const { return _landscapeHighlight; }
    QPushButton* cropButton() const { return _cropButton; }

signals:
    void ratioChosen(int index);
    void orientationChosen(bool landscape);
    void cropRequested();

private:
    QWidget* makeOrientationButton(bool landscape, QToolButton** button, QFrame** highlight);
    void chooseOrientation(bool landscape);
    void showRatioTitles(bool landscape);

    QComboBox* _chooser = nullptr;
    QToolButton* _portrait = nullptr;
    QToolButton* _landscape = nullptr;
    QFrame* _portraitHighlight = nullptr;
    QFrame* _landscapeHighlight = nullptr;
    QPushButton* _cropButton = nullptr;
};

} // namespace tessivo
