#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;
class QVBoxLayout;

namespace tessivo {

class ClickableLabel;
class EditorWindow;
class MontageSection;
class Canvas;
class ValueControls;

// The tool panel beside the canvas: an accordion of three sections (crop,
// cut-out, photomontage). Opening a section switches the canvas's mode.
class ToolPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCropBodyHeight = 150;
    static constexpr int kCutOutBodyHeight = 296;
    static constexpr int kPhotoMontageBodyHeight = 350;
    static constexpr int kPanelWidth = 350;
    static constexpr double kDefaultBrushSize = 10.0;
    static constexpr int kBrushSizeMinimum = 1;
    static constexpr int kBrushSizeMaximum = 150;
    static constexpr int kEdgeBlurMaximum = 20;
    // The quality slider works in hundredths; 0, 1 and 2 are its marks.
    static constexpr int kQualitySteps = 100;
    static constexpr int kQualityMaximum = 2;

    explicit ToolPanel(EditorWindow* controller, QWidget* parent = nullptr);

    void showHideCropTool();
    void showHideCutOutView();
    void showHideMontageTool();
    void showCutOutView();

    // The crop section: ratio chooser, orientation, and the crop command.
    void setupCropTool();
    // Back to "Original" in the orientation of the image's shape.
    void resetCropTool();
    void setCropRatioIndex(int32_t index);
    void chooseSizeButtonPressed();
    void choosePortraitLayout();
    void chooseLandscapeLayout();
    void cropPortraitPressed();
    void cropLandscapePressed();
    // "portrait" or "landscape": the fixed ratios' titles in that orientation.
    void setupPopUpButtonForOrientation(const QString& orientation);
    void cropPressed();

    void foregroundPressed();
    void backgroundPressed();
    void erasePressed();
    void eraseButtonStateChanged(bool enabled);

    void brushSizeValueChanged();
    void edgeBlurValueChanged();
    void edgeColourCleaningChanged(bool clean);
    void qualityValueChanged();
    void setBrushSizeValue(double value);
    void setEdgeBlurSliderValue(double value);
    void setQualitySliderValue(double value);
    void toggleScrollPressed();

    // The window is going: nothing is passed on to it any more.
    void detachController();

    // Read-outs for the window and tests.
    int bodyHeight(int section) const;
    ValueControls* brushSizeControls() const { return _brushSize; }
    ValueControls* edgeBlurControls() const { return _edgeBlur; }
    QCheckBox* edgeColourCleaningBox() const { return _cleanEdgeColours; }
    QSlider* qualitySlider() const { return cutOutViewQualitySlider; }
    QToolButton* eraseButton() const { return cutOutViewEraseButton; }
    QComboBox* cropRatioChooser() const { return chooseSizePopUpButton; }
    QToolButton* portraitButton() const { return cropToolPortraitButton; }
    QToolButton* landscapeButton() const { return cropToolLandscapeButton; }
    QFrame* portraitHighlight() const { return portraitBorderView; }
    QFrame* landscapeHighlight() const { return landscapeBorderView; }
    QPushButton* cropButton() const { return cropToolCropButton; }
    MontageSection* photoMontageSection() const { return _photoMontage; }

    enum Section { CropSection = 0, CutOutSection = 1, PhotoMontageSection = 2 };

protected:
    // The styled panel's accent: selection rings, slider handles.
    virtual QColor accentColor() const;
    void applyStyle();

private:
    struct SectionWidgets {
        QWidget* header = nullptr;
        QWidget* body = nullptr;
        QToolButton* arrow = nullptr;
        int openHeight = 0;
    };
    void makeSection(Section section, const QString& title, const QString& tooltip, int openHeight);
    QWidget* makeCutOutBody();
    QWidget* makeCropBody();
    QWidget* makePhotoMontageBody();
    QWidget* makeOrientationButton(bool landscape, QToolButton** button, QFrame** border);
    QWidget* makeBrushRow(int32_t brushType, QToolButton** button, ClickableLabel** label,
                          QLabel** marker, const QString& title, const QString& tooltip);
    void selectBrush(int32_t brushType);
    void openSection(Section section);
    void collapseAllSections();
    Canvas* canvas() const;

    QPointer<EditorWindow> _controller;
    SectionWidgets _sections[3];
    QToolButton* cutOutViewAreasToKeepButton = nullptr;
    QToolButton* cutOutViewAreasToRemoveButton = nullptr;
    QToolButton* cutOutViewEraseButton = nullptr;
    ClickableLabel* cutOutViewAreasToKeepLabel = nullptr;
    ClickableLabel* cutOutViewAreasToRemoveLabel = nullptr;
    ClickableLabel* cutOutViewEraseLabel = nullptr;
    QLabel* cutOutViewPaintAreasToKeepImageView = nullptr;
    QLabel* cutOutViewPaintAreasToRemoveImageView = nullptr;
    QLabel* cutOutViewEraseImageView = nullptr;
    ValueControls* _brushSize = nullptr;
    ValueControls* _edgeBlur = nullptr;
    QCheckBox* _cleanEdgeColours = nullptr;
    QSlider* cutOutViewQualitySlider = nullptr;
    QLabel* cropToolTitleLabel = nullptr;
    QLabel* cropToolOrientationLabel = nullptr;
    QComboBox* chooseSizePopUpButton = nullptr;
    QToolButton* cropToolPortraitButton = nullptr;
    QToolButton* cropToolLandscapeButton = nullptr;
    QFrame* portraitBorderView = nullptr;
    QFrame* landscapeBorderView = nullptr;
    QPushButton* cropToolCropButton = nullptr;
    QVBoxLayout* _stack = nullptr;
    MontageSection* _photoMontage = nullptr;
};

} // namespace tessivo
