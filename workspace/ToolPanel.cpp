#include "ToolPanel.h"

#include "BundledImages.h"
#include "Canvas.h"
#include "ClickableLabel.h"
#include "CropTool.h"
#include "CutoutEngine.h"
#include "Document.h"
#include "EditingController.h"
#include "EditorWindow.h"
#include "MontageSection.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "Stroke.h"
#include "StrokeLayer.h"
#include "Translations.h"
#include "ValueControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {

constexpr QColor kPanelGrey(102, 102, 102); // red = green = blue = 0.4
constexpr QColor kSelectedCaption(255, 255, 255);
constexpr QColor kCaption(200, 200, 200);
constexpr int kBrushIconSize = 32;
constexpr int kMarkerSize = 12;
constexpr int kOrientationIconSize = 24;
constexpr int kOrientationBoxSize = 36;
const QString kPortrait = QStringLiteral("portrait");
const QString kLandscape = QStringLiteral("landscape");

struct BrushImages {
    const char* button;
    const char* selectedButton;
};

BrushImages brushImages(int32_t brushType) {
    switch (brushType) {
    case Stroke::Keep:
        return {"cutout2", "cutout2_selected"};
    case Stroke::Erase:
        return {"cutout3", "cutout3_selected"};
    default:
        return {"cutout1", "cutout1_selected"};
    }
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("caption"));
    return label;
}

// A frame taller or wider than high, for the orientation buttons.
QIcon orientationIcon(bool landscape) {
    QPixmap pixmap(kOrientationIconSize, kOrientationIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::white, 2.0));
    painter.drawRect(landscape ? QRectF(3, 7, 18, 11) : QRectF(7, 3, 11, 18));
    return QIcon(pixmap);
}

QString capitalizedWords(const QString& text) {
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& word : words) {
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

ToolPanel::ToolPanel(EditorWindow* controller, QWidget* parent)
    : QWidget(parent), _controller(controller) {
    setObjectName(QStringLiteral("toolPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("toolPanelContent"));
    _stack = new QVBoxLayout(content);
    _stack->setContentsMargins(0, 0, 0, 0);
    _stack->setSpacing(1);
    makeSection(CropSection, qtTrId("Crop_Title"), qtTrId("Correction_Crop_Desc"), kCropBodyHeight);
    makeSection(CutOutSection, qtTrId("CutOut_Title"), qtTrId("Correction_SelectAndClip_Desc"),
                kCutOutBodyHeight);
    makeSection(PhotoMontageSection, qtTrId("Photomontage_Title"),
                qtTrId("Correction_ChromaKey_Desc"), kPhotoMontageBodyHeight);
    _stack->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    backgroundPressed();
    if (_controller)
        _controller->editing()->engine()->setCleansEdgeColours(_cleanEdgeColours->isChecked());
    setupCropTool();
    collapseAllSections();
    setBrushSizeValue(kDefaultBrushSize);
    brushSizeValueChanged();
    applyStyle();
}

void ToolPanel::makeSection(Section section, const QString& title, const QString& tooltip,
                            int openHeight) {
    auto* header = new QToolButton(this);
    header->setObjectName(QStringLiteral("sectionHeader"));
    header->setText(title);
    header->setToolTip(tooltip);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setFixedHeight(36);
    header->setAutoRaise(true);
    connect(header, &QToolButton::clicked, this, [this, section] {
        switch (section) {
        case CropSection:
            showHideCropTool();
            break;
        case CutOutSection:
            showHideCutOutView();
            break;
        case PhotoMontageSection:
            showHideMontageTool();
            break;
        }
    });
    QWidget* body = section == CutOutSection ? makeCutOutBody()
                    : section == CropSection ? makeCropBody()
                                             : makePhotoMontageBody();
    body->setObjectName(QStringLiteral("sectionBody"));
    _stack->addWidget(header);
    _stack->addWidget(body);
    _sections[section] = {header, body, header, openHeight};
}

QWidget* ToolPanel::makeBrushRow(int32_t brushType, QToolButton** button, ClickableLabel** label,
                                 QLabel** marker, const QString& title, const QString& tooltip) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    *marker = new QLabel(row);
    (*marker)->setFixedSize(kMarkerSize, kMarkerSize);
    *button = new QToolButton(row);
    (*button)->setIconSize(QSize(kBrushIconSize, kBrushIconSize));
    (*button)->setAutoRaise(true);
    *label = new ClickableLabel(title, row);
    (*button)->setToolTip(tooltip);
    (*label)->setToolTip(tooltip);
    layout->addWidget(*marker);
    layout->addWidget(*button);
    layout->addWidget(*label, 1);
    auto select = [this, brushType] {
        if (brushType == Stroke::Keep)
            foregroundPressed();
        else if (brushType == Stroke::Erase)
            erasePressed();
        else
            backgroundPressed();
    };
    connect(*button, &QToolButton::clicked, this, select);
    connect(*label, &ClickableLabel::clicked, this, select);
    return row;
}

QWidget* ToolPanel::makeCutOutBody() {
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->setSpacing(4);
    layout->addWidget(makeBrushRow(Stroke::Keep, &cutOutViewAreasToKeepButton,
                                   &cutOutViewAreasToKeepLabel,
                                   &cutOutViewPaintAreasToKeepImageView, qtTrId("GrabCutTool_Keep"),
                                   qtTrId("GrabCutTool_Keep_Desc")));
    layout->addWidget(
        makeBrushRow(Stroke::Remove, &cutOutViewAreasToRemoveButton, &cutOutViewAreasToRemoveLabel,
                     &cutOutViewPaintAreasToRemoveImageView, qtTrId("GrabCutTool_Remove"),
                     qtTrId("GrabCutTool_Remove_Desc")));
    layout->addWidget(makeBrushRow(Stroke::Erase, &cutOutViewEraseButton, &cutOutViewEraseLabel,
                                   &cutOutViewEraseImageView, qtTrId("ErasePainting"),
                                   qtTrId("GrabCutTool_Erase_Desc")));

    auto* brushLabel = caption(qtTrId("Label_BrushSize"), body);
    brushLabel->setToolTip(qtTrId("Help_BrushSize"));
    _brushSize = new ValueControls(kBrushSizeMinimum, kBrushSizeMaximum, body);
    auto* blurLabel = caption(qtTrId("Label_Feather"), body);
    blurLabel->setToolTip(qtTrId("Help_BrushFeather"));
    _edgeBlur = new ValueControls(0, kEdgeBlurMaximum, body);
    _cleanEdgeColours = new QCheckBox(qtTrId("Label_CleanEdgeColours"), body);
    _cleanEdgeColours->setToolTip(qtTrId("Help_CleanEdgeColours"));
    _cleanEdgeColours->setChecked(Settings::value(SettingsKeys::CleanEdgeColours).toBool());
    auto* qualityLabel = caption(qtTrId("GrabCutTool_Performance"), body);
    qualityLabel->setToolTip(qtTrId("GrabCutTool_Performance_Desc"));
    cutOutViewQualitySlider = new QSlider(Qt::Horizontal, body);
    cutOutViewQualitySlider->setRange(0, kQualityMaximum * kQualitySteps);
    cutOutViewQualitySlider->setTickInterval(kQualitySteps);
    cutOutViewQualitySlider->setTickPosition(QSlider::TicksBelow);
    auto* marks = new QHBoxLayout();
    marks->addWidget(caption(qtTrId("GrabCutTool_Performance_Faster"), body));
    marks->addStretch(1);
    marks->addWidget(caption(qtTrId("GrabCutTool_Performance_Normal"), body));
    marks->addStretch(1);
    marks->addWidget(caption(qtTrId("GrabCutTool_Performance_Better"), body));
    for (QWidget* w :
         {static_cast<QWidget*>(brushLabel), static_cast<QWidget*>(_brushSize),
          static_cast<QWidget*>(blurLabel), static_cast<QWidget*>(_edgeBlur),
          static_cast<QWidget*>(_cleanEdgeColours), static_cast<QWidget*>(qualityLabel),
          static_cast<QWidget*>(cutOutViewQualitySlider)})
        layout->addWidget(w);
    layout->addLayout(marks);

    connect(_brushSize, &ValueControls::sliderValueChanged, this,
            [this] { brushSizeValueChanged(); });
    connect(_brushSize, &ValueControls::controlValueCommitted, this, [this](double value) {
        setBrushSizeValue(value);
        brushSizeValueChanged();
    });
    connect(_edgeBlur, &ValueControls::sliderValueChanged, this,
            [this] { edgeBlurValueChanged(); });
    connect(_edgeBlur, &ValueControls::controlValueCommitted, this, [this](double value) {
        setEdgeBlurSliderValue(value);
        edgeBlurValueChanged();
    });
    connect(_cleanEdgeColours, &QCheckBox::toggled, this, &ToolPanel::edgeColourCleaningChanged);
    connect(cutOutViewQualitySlider, &QSlider::valueChanged, this,
            [this] { qualityValueChanged(); });
    return body;
}

QWidget* ToolPanel::makeOrientationButton(bool landscape, QToolButton** button, QFrame** border) {
    auto* holder = new QWidget(this);
    holder->setFixedSize(kOrientationBoxSize, kOrientationBoxSize);
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    // The highlight box lies behind the button, in the same cell.
    *border = new QFrame(holder);
    (*border)->setObjectName(QStringLiteral("cropHighlight"));
    *button = new QToolButton(holder);
    (*button)->setAutoRaise(true);
    (*button)->setIconSize(QSize(kOrientationIconSize, kOrientationIconSize));
    (*button)->setIcon(orientationIcon(landscape));
    grid->addWidget(*border, 0, 0);
    grid->addWidget(*button, 0, 0, Qt::AlignCenter);
    return holder;
}

QWidget* ToolPanel::makeCropBody() {
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(14, 6, 14, 6);
    layout->setSpacing(4);
    cropToolTitleLabel = caption(QString(), body);
    chooseSizePopUpButton = new QComboBox(body);
    for (int32_t i = 0; i < CropTool::kRatioCount; ++i)
        chooseSizePopUpButton->addItem(QString());
    chooseSizePopUpButton->setItemText(2, QStringLiteral("1:1"));
    auto* orientation = new QHBoxLayout();
    cropToolOrientationLabel = caption(QString(), body);
    orientation->addWidget(cropToolOrientationLabel, 1);
    orientation->addWidget(
        makeOrientationButton(false, &cropToolPortraitButton, &portraitBorderView));
    orientation->addWidget(
        makeOrientationButton(true, &cropToolLandscapeButton, &landscapeBorderView));
    cropToolCropButton = new QPushButton(body);
    cropToolCropButton->setObjectName(QStringLiteral("cropButton"));
    layout->addWidget(cropToolTitleLabel);
    layout->addWidget(chooseSizePopUpButton);
    layout->addLayout(orientation);
    layout->addWidget(cropToolCropButton);

    connect(chooseSizePopUpButton, &QComboBox::activated, this,
            [this] { chooseSizeButtonPressed(); });
    connect(cropToolPortraitButton, &QToolButton::clicked, this,
            [this] { choosePortraitLayout(); });
    connect(cropToolLandscapeButton, &QToolButton::clicked, this,
            [this] { chooseLandscapeLayout(); });
    connect(cropToolCropButton, &QPushButton::clicked, this, [this] { cropPressed(); });
    return body;
}

Canvas* ToolPanel::canvas() const {
    return _controller ? _controller->canvas() : nullptr;
}

// ---- sections

int ToolPanel::bodyHeight(int section) const {
    const QWidget* body = _sections[section].body;
    return body->isVisibleTo(this) ? body->maximumHeight() : 0;
}

void ToolPanel::collapseAllSections() {
    for (SectionWidgets& s : _sections) {
        s.body->setFixedHeight(0);
        s.body->setVisible(false);
        s.arrow->setIcon(bundledIcon(QStringLiteral("play_closed")));
    }
}

void ToolPanel::openSection(Section section) {
    collapseAllSections();
    SectionWidgets& s = _sections[section];
    s.body->setFixedHeight(s.openHeight);
    s.body->setVisible(true);
    s.arrow->setIcon(bundledIcon(QStringLiteral("play_open")));
}

void ToolPanel::showHideCropTool() {
    if (bodyHeight(CropSection) != 0) {
        collapseAllSections();
        return;
    }
    if (_controller) {
        _controller->editing()->cancel();
        _controller->hideBusy();
    }
    if (Canvas* canvas = this->canvas(); canvas && canvas->mode() != Canvas::CropMode) {
        canvas->setMode(Canvas::CropMode);
        resetCropTool();
    }
    openSection(CropSection);
}

void ToolPanel::showHideCutOutView() {
    if (bodyHeight(CutOutSection) != 0) {
        collapseAllSections();
        return;
    }
    if (_controller) {
        _controller->editing()->cancel();
        _controller->hideBusy();
    }
    if (Canvas* canvas = this->canvas()) {
        canvas->setMode(Canvas::BrushMode);
        // The cut-out on display may not be the result of the current strokes.
        if (canvas->strokeLayer()->canGrabcut() && !canvas->document().hasFinishedCutout())
            canvas->document().requestGrabcut();
    }
    openSection(CutOutSection);
}

void ToolPanel::showHideMontageTool() {
    if (bodyHeight(PhotoMontageSection) != 0) {
        collapseAllSections();
        return;
    }
    if (_controller) {
        _controller->editing()->cancel();
        _controller->hideBusy();
    }
    if (Canvas* canvas = this->canvas(); canvas && canvas->mode() != Canvas::MontageMode) {
        canvas->setMode(Canvas::MontageMode);
        _photoMontage->showSelectedBackdrop();
    }
    _photoMontage->reloadData();
    openSection(PhotoMontageSection);
}

void ToolPanel::showCutOutView() {
    if (bodyHeight(CutOutSection) == 0)
        showHideCutOutView();
}

// ---- photomontage

QWidget* ToolPanel::makePhotoMontageBody() {
    _photoMontage = new MontageSection(this);
    connect(_photoMontage, &MontageSection::willChooseBackdrop, this, [this] {
        if (_controller) {
            _controller->editing()->cancel();
            _controller->hideBusy();
        }
    });
    connect(_photoMontage, &MontageSection::backdropChosen, this, [this](const QImage& image) {
        // A photo decoded in the background may arrive after montage mode ended.
        Canvas* canvas = this->canvas();
        if (canvas && canvas->mode() == Canvas::MontageMode)
            canvas->setImage(image);
    });
    _photoMontage->setupMontageTool();
    _photoMontage->saveButton()->setText(capitalizedWords(qtTrId("SaveAnyChanges_Save").toLower()));
    return _photoMontage;
}

// ---- crop

void ToolPanel::setupCropTool() {
    cropToolTitleLabel->setText(qtTrId("Crop_Title"));
    cropToolOrientationLabel->setText(qtTrId("Orientation"));
    chooseSizePopUpButton->setItemText(CropTool::kOriginalRatioIndex, qtTrId("Original"));
    chooseSizePopUpButton->setItemText(CropTool::kCustomRatioIndex, qtTrId("Custom"));
    chooseSizePopUpButton->setCurrentIndex(CropTool::kOriginalRatioIndex);
    cropToolCropButton->setText(capitalizedWords(qtTrId("Crop_Button_Title").toLower()));
    // The frame starts in portrait.
    setupPopUpButtonForOrientation(kPortrait);
    landscapeBorderView->hide();
    if (Canvas* canvas = this->canvas())
        connect(canvas, &Canvas::cropApplied, this, &ToolPanel::resetCropTool);
}

void ToolPanel::resetCropTool() {
    Canvas* canvas = this->canvas();
    if (!canvas)
        return;
    chooseSizePopUpButton->setCurrentIndex(CropTool::kOriginalRatioIndex);
    setCropRatioIndex(CropTool::kOriginalRatioIndex);
    const QSizeF image = canvas->strokeLayer()->size();
    if (image.width() > image.height())
        chooseLandscapeLayout();
    else
        choosePortraitLayout();
}

void ToolPanel::setCropRatioIndex(int32_t index) {
    Canvas* canvas = this->canvas();
    if (!canvas)
        return;
    CropTool& crop = *canvas->cropTool();
    crop.setCurrentRatioIndex(index);
    crop.setShouldUseCustomRatio(index == CropTool::kCustomRatioIndex);
    crop.unlockFrame();
    canvas->updateCropFrame();
}

void ToolPanel::chooseSizeButtonPressed() {
    setCropRatioIndex(chooseSizePopUpButton->currentIndex());
}

void ToolPanel::choosePortraitLayout() {
    portraitBorderView->show();
    landscapeBorderView->hide();
    cropPortraitPressed();
    setupPopUpButtonForOrientation(kPortrait);
}

void ToolPanel::chooseLandscapeLayout() {
    landscapeBorderView->show();
    portraitBorderView->hide();
    cropLandscapePressed();
    setupPopUpButtonForOrientation(kLandscape);
}

void ToolPanel::cropPortraitPressed() {
    if (Canvas* canvas = this->canvas()) {
        canvas->cropTool()->unlockFrame();
        canvas->cropTool()->setShouldRotateRatio(false);
        canvas->updateCropFrame();
    }
}

void ToolPanel::cropLandscapePressed() {
    if (Canvas* canvas = this->canvas()) {
        canvas->cropTool()->unlockFrame();
        canvas->cropTool()->setShouldRotateRatio(true);
        canvas->updateCropFrame();
    }
}

void ToolPanel::setupPopUpButtonForOrientation(const QString& orientation) {
    static const char* const landscape[] = {"3:2", "4:3", "5:4", "7:5", "16:9"};
    static const char* const portrait[] = {"2:3", "3:4", "4:5", "5:7", "9:16"};
    if (orientation != kLandscape && orientation != kPortrait)
        return;
    const char* const* titles = orientation == kLandscape ? landscape : portrait;
    for (int i = 0; i < 5; ++i)
        chooseSizePopUpButton->setItemText(3 + i, QLatin1String(titles[i]));
}

void ToolPanel::cropPressed() {
    if (Canvas* canvas = this->canvas())
        canvas->crop();
}

// ---- brushes

void ToolPanel::foregroundPressed() {
    selectBrush(Stroke::Keep);
}
void ToolPanel::backgroundPressed() {
    selectBrush(Stroke::Remove);
}

void ToolPanel::erasePressed() {
    if (cutOutViewEraseButton->isEnabled())
        selectBrush(Stroke::Erase);
}

void ToolPanel::selectBrush(int32_t brushType) {
    if (Canvas* canvas = this->canvas())
        canvas->strokeLayer()->setBrushType(brushType);
    struct Row {
        int32_t type;
        QToolButton* button;
        QLabel* label;
        QLabel* marker;
    } rows[] = {
        {Stroke::Keep, cutOutViewAreasToKeepButton, cutOutViewAreasToKeepLabel,
         cutOutViewPaintAreasToKeepImageView},
        {Stroke::Remove, cutOutViewAreasToRemoveButton, cutOutViewAreasToRemoveLabel,
         cutOutViewPaintAreasToRemoveImageView},
        {Stroke::Erase, cutOutViewEraseButton, cutOutViewEraseLabel, cutOutViewEraseImageView},
    };
    for (const Row& row : rows) {
        const bool selected = row.type == brushType;
        const BrushImages images = brushImages(row.type);
        row.button->setIcon(bundledIcon(selected ? images.selectedButton : images.button));
        row.marker->setPixmap(bundledIcon(selected ? "cutout_paint2" : "cutout_paint")
                                  .pixmap(QSize(kMarkerSize, kMarkerSize), devicePixelRatioF()));
        QPalette palette = row.label->palette();
        palette.setColor(QPalette::WindowText, selected ? kSelectedCaption : kCaption);
        row.label->setPalette(palette);
    }
}

void ToolPanel::eraseButtonStateChanged(bool enabled) {
    if (cutOutViewEraseButton->isEnabled() != enabled) {
        cutOutViewEraseButton->setEnabled(enabled);
        cutOutViewEraseLabel->setEnabled(enabled);
    }
    Canvas* canvas = this->canvas();
    if (!enabled && canvas && canvas->strokeLayer()->brushType() == Stroke::Erase)
        backgroundPressed();
}

// ---- values

void ToolPanel::brushSizeValueChanged() {
    if (Canvas* canvas = this->canvas())
        canvas->strokeLayer()->setThickness(_brushSize->value());
}

void ToolPanel::setBrushSizeValue(double value) {
    _brushSize->setValue(value);
}

void ToolPanel::edgeBlurValueChanged() {
    const double value = _edgeBlur->value();
    if (_controller)
        _controller->editing()->setEdgeBlurRadius(value);
    _edgeBlur->refreshText();
    setEdgeBlurSliderValue(value);
}

void ToolPanel::setEdgeBlurSliderValue(double value) {
    _edgeBlur->setValue(value);
}

void ToolPanel::detachController() {
    _controller = nullptr;
}

void ToolPanel::edgeColourCleaningChanged(bool clean) {
    Settings::setValue(SettingsKeys::CleanEdgeColours, clean);
    if (_controller)
        _controller->editing()->setCleansEdgeColours(clean);
}

void ToolPanel::qualityValueChanged() {
    if (_controller)
        _controller->editing()->setQuality(double(cutOutViewQualitySlider->value()) /
                                           kQualitySteps);
}

void ToolPanel::setQualitySliderValue(double value) {
    const QSignalBlocker blocker(cutOutViewQualitySlider);
    cutOutViewQualitySlider->setValue(int(value * kQualitySteps));
}

void ToolPanel::toggleScrollPressed() {
    if (Canvas* canvas = this->canvas())
        canvas->setScrollEnabled(!canvas->scrollEnabled());
}

// ---- styling

QColor ToolPanel::accentColor() const {
    return QColor(90, 140, 220);
}

void ToolPanel::applyStyle() {
    const QColor accent = accentColor();
    _photoMontage->setAccentColor(accent);
    setStyleSheet(
        QStringLiteral("#toolPanel, #toolPanelContent { background: #3a3a3a; }"
                       "#sectionHeader { color: white; font-weight: 600; text-align: left;"
                       "  background: #2e2e2e; border: none; padding-left: 8px; }"
                       "#sectionHeader:hover { background: #353535; }"
                       "#sectionBody { background: %1; }"
                       "#sectionBody QLabel { color: #e8e8e8; }"
                       "QSlider::groove:horizontal { height: 4px; background: #4a4a4a;"
                       "  border-radius: 2px; }"
                       "QSlider::sub-page:horizontal { background: %2; border-radius: 2px; }"
                       "QSlider::handle:horizontal { background: #f0f0f0; width: 14px;"
                       "  margin: -6px 0; border-radius: 7px; }"
                       "QLineEdit { background: #2a2a2a; color: white; border: 1px solid #555;"
                       "  border-radius: 3px; padding: 1px 4px; }"
                       "#cropHighlight { border: 2px solid %2; border-radius: 4px; }"
                       "#cropButton { color: white; }")
            .arg(kPanelGrey.name(), accent.name()));
}

} // namespace tessivo
