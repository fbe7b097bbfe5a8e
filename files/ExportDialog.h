#pragma once

#include "ExportChoices.h"
#include "ExportPicture.h"
#include "LatestJob.h"

#include <QDialog>
#include <QImage>
#include <QSize>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tessivo {

// File > Export: format, framing, background, shadow and size, with a small
// preview of the picture as chosen, rendered off the main thread. Export stores the choices for
// next time and accepts; Cancel stores nothing.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPreviewSide = 320;

    explicit ExportDialog(const ExportPicture::Source& source, QWidget* parent = nullptr);

    ExportChoices choices() const;

    // The preview on show, and whether it follows the choices as they are.
    QImage preview() const { return _preview; }
    bool isPreviewCurrent() const { return !_previewJob.isRunning() && !_preview.isNull(); }
    // The full-size picture's size as the dialog says it.
    QSize pictureSize() const { return _pictureSize; }

    QRadioButton* formatButton(ExportSettings::Format format) const;
    QCheckBox* losslessBox() const { return _lossless; }
    QSpinBox* qualityBox() const { return _quality; }
    QLabel* jpegNote() const { return _jpegNote; }
    QCheckBox* trimBox() const { return _trim; }
    QDoubleSpinBox* marginBox() const { return _margin; }
    QComboBox* marginUnitBox() const { return _marginUnit; }
    QRadioButton* backgroundButton(ExportChoices::Background background) const;
    QPushButton* colourButton() const { return _colourButton; }
    QCheckBox* shadowBox() const { return _shadow; }
    QRadioButton* fullSizeButton() const { return _fullSize; }
    QRadioButton* longerSideButton() const { return _limitSize; }
    QSpinBox* longerSideBox() const { return _longerSide; }
    QPushButton* exportButton() const { return _exportButton; }
    QPushButton* cancelButton() const { return _cancelButton; }

signals:
    void previewUpdated();

private:
    QWidget* makeFormatRow();
    QWidget* makeTrimRow();
    QWidget* makeBackgroundRow();
    QWidget* makeShadowRow();
    QWidget* makeSizeRow();
    void showChoices(const ExportChoices& choices);
    void chooseColour();
    // Fields that do not apply to the choices switch off; JPEG and a
    // transparent background exclude each other.
    void updateEnabled();
    void requestPreview();
    void previewDidRender(const ExportPicture::Preview& preview);
    void exportChosen();

    ExportPicture::Source _source;
    QImage _preview;
    QSize _pictureSize;
    QColor _colour;
    LatestJob<ExportPicture::Preview> _previewJob;
    // The fields are being filled in: one preview follows, not one per field.
    bool _showingChoices = true;

    QLabel* _previewLabel = nullptr;
    QLabel* _sizeLabel = nullptr;
    QButtonGroup* _formats = nullptr;
    QCheckBox* _lossless = nullptr;
    QSpinBox* _quality = nullptr;
    QLabel* _jpegNote = nullptr;
    QCheckBox* _trim = nullptr;
    QDoubleSpinBox* _margin = nullptr;
    QComboBox* _marginUnit = nullptr;
    QButtonGroup* _backgrounds = nullptr;
    QPushButton* _colourButton = nullptr;
    QCheckBox* _shadow = nullptr;
    QDoubleSpinBox* _shadowX = nullptr;
    QDoubleSpinBox* _shadowY = nullptr;
    QDoubleSpinBox* _shadowBlur = nullptr;
    QSpinBox* _shadowOpacity = nullptr;
    QRadioButton* _fullSize = nullptr;
    QRadioButton* _limitSize = nullptr;
    QSpinBox* _longerSide = nullptr;
    QPushButton* _exportButton = nullptr;
    QPushButton* _cancelButton = nullptr;
};

} // namespace tessivo
