#include "CutoutSection.h"

#include "BundledImages.h"
#include "ClickableLabel.h"
#include "PanelText.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "Slider.h"
#include "Stroke.h"
#include "Translations.h"
#include "ValueControls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tessivo {

namespace {

constexpr QColor kSelectedCaption(255, 255, 255);
constexpr QColor kCaption(200, 200, 200);
constexpr int kBrushIconSize = 32;
constexpr int kMarkerSize = 12;

constexpr int32_t kRowBrush[] = {Stroke::Keep, Stroke::Remove, Stroke::Erase};

struct BrushImages {
    const char* button;
    const char* selectedButton;
};

constexpr BrushImages kRowImages[] = {
    {"cutout2", "cutout2_selected"},
    {"cutout1", "cutout1_selected"},
    {"cutout3", "cutout3_selected"},
};

} // namespace

CutoutSection::CutoutSection(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->setSpacing(4);
    layout->addWidget(
        makeBrushRow(kKeep, qtTrId("GrabCutTool_Keep"), qtTrId("GrabCutTool_Keep_Desc")));
    layout->addWidget(
        makeBrushRow(kRemove, qtTrId("GrabCutTool_Remove"), qtTrId("GrabCutTool_Remove_Desc")));
    layout->addWidget(
        makeBrushRow(kErase, qtTrId("ErasePainting"), qtTrId("GrabCutTool_Erase_Desc")));

    auto* brushLabel = panelCaption(qtTrId("Label_BrushSize"), this);
    brushLabel->setToolTip(qtTrId("Help_BrushSize"));
    _brushSize = new ValueControls(kBrushSizeMinimum, kBrushSizeMinimum, this);
    auto* blurLabel = panelCaption(qtTrId("Label_Feather"), this);
    blurLabel->setToolTip(qtTrId("Help_BrushFeather"));
    _edgeBlur = new ValueControls(0, kEdgeBlurMaximum, this);
    _cleanEdgeColours = new QCheckBox(qtTrId("Label_CleanEdgeColours"), this);
    _cleanEdgeColours->setToolTip(qtTrId("Help_CleanEdgeColours"));
    _cleanEdgeColours->setChecked(Settings::value(SettingsKeys::CleanEdgeColours).toBool());
    auto* qualityLabel = panelCaption(qtTrId("GrabCutTool_Performance"), this);
    qualityLabel->setToolTip(qtTrId("GrabCutTool_Performance_Desc"));
    _quality = new Slider(Qt::Horizontal, this);
    _quality->setRange(0, kQualityMaximum * kQualitySteps);
    _quality->setTickInterval(kQualitySteps);
    _quality->setTickPosition(QSlider::TicksBelow);
    auto* marks = new QHBoxLayout();
    marks->addWidget(panelCaption(qtTrId("GrabCutTool_Performance_Faster"), this));
    marks->addStretch(1);
    marks->addWidget(panelCaption(qtTrId("GrabCutTool_Performance_Normal"), this));
    marks->addStretch(1);
    marks->addWidget(panelCaption(qtTrId("GrabCutTool_Performance_Better"), this));
    for (QWidget* w : std::initializer_list<QWidget*>{brushLabel, _brushSize, blurLabel, _edgeBlur,
                                                      _cleanEdgeColours, qualityLabel, _quality})
        layout->addWidget(w);
    layout->addLayout(marks);

    connect(_brushSize, &ValueControls::sliderValueChanged, this,
            [this] { chooseBrushSize(_brushSize->value()); });
    connect(_brushSize, &ValueControls::controlValueCommitted, this,
            &CutoutSection::commitBrushSize);
    connect(_edgeBlur, &ValueControls::sliderValueChanged, this,
            [this] { commitEdgeBlur(_edgeBlur->value()); });
    connect(_edgeBlur, &ValueControls::controlValueCommitted, this, [this](double value) {
        _edgeBlur->setValue(value);
        commitEdgeBlur(_edgeBlur->value());
    });
    connect(_cleanEdgeColours, &QCheckBox::toggled, this, [this](bool clean) {
        Settings::setValue(SettingsKeys::CleanEdgeColours, clean);
        emit edgeColourCleaningChanged(clean);
    });
    connect(_quality, &QSlider::valueChanged, this,
            [this](int value) { emit qualityChanged(double(value) / kQualitySteps); });
    // A new user starts by marking the subject.
    chooseBrush(Stroke::Keep);
}

QWidget* CutoutSection::makeBrushRow(Row row, const QString& title, const QString& tooltip) {
    auto* widget = new QWidget(this);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    BrushRow& r = _rows[row];
    r.marker = new QLabel(widget);
    r.marker->setFixedSize(kMarkerSize, kMarkerSize);
    r.button = new QToolButton(widget);
    r.button->setIconSize(QSize(kBrushIconSize, kBrushIconSize));
    r.button->setAutoRaise(true);
    r.label = new ClickableLabel(title, widget);
    r.button->setToolTip(tooltip);
    r.label->setToolTip(tooltip);
    layout->addWidget(r.marker);
    layout->addWidget(r.button);
    layout->addWidget(r.label, 1);
    const auto choose = [this, row] { chooseBrush(kRowBrush[row]); };
    connect(r.button, &QToolButton::clicked, this, choose);
    connect(r.label, &ClickableLabel::clicked, this, choose);
    return widget;
}

void CutoutSection::chooseBrush(int32_t brushType) {
    if (brushType == Stroke::Erase && !eraseButton()->isEnabled())
        return;
    _brush = brushType;
    for (int row = 0; row < kRowCount; ++row) {
        const BrushRow& r = _rows[row];
        const bool selected = kRowBrush[row] == brushType;
        r.button->setIcon(
            bundledIcon(selected ? kRowImages[row].selectedButton : kRowImages[row].button));
        r.marker->setPixmap(bundledIcon(selected ? "cutout_paint2" : "cutout_paint")
                                .pixmap(QSize(kMarkerSize, kMarkerSize), devicePixelRatioF()));
        QPalette palette = r.label->palette();
        palette.setColor(QPalette::WindowText, selected ? kSelectedCaption : kCaption);
        r.label->setPalette(palette);
    }
    emit brushChosen(brushType);
}

void CutoutSection::setEraserEnabled(bool enabled) {
    eraseButton()->setEnabled(enabled);
    _rows[kErase].label->setEnabled(enabled);
    if (!enabled && _brush == Stroke::Erase)
        chooseBrush(Stroke::Remove);
}

void CutoutSection::commitBrushSize(double size) {
    _brushSize->setValue(size);
    chooseBrushSize(_brushSize->value());
}

void CutoutSection::chooseBrushSize(double size) {
    if (_longerSide > 0)
        _brushShare = size / _longerSide;
    emit brushSizeChanged(size);
}

void CutoutSection::setPhotoSize(const QSizeF& size) {
    _longerSide = std::max(size.width(), size.height());
    // Showing the share in this photo's pixels leaves the share itself alone,
    // so a size clamped on a small photo comes back on a large one.
    _brushSize->setMaximum(
        std::max(kBrushSizeMinimum, int(std::lround(_longerSide * kMaximumBrushShare))));
    showBrushShare();
}

void CutoutSection::setBrushShare(double share) {
    _brushShare = std::clamp(share, 0.0, kMaximumBrushShare);
    showBrushShare();
}

void CutoutSection::showBrushShare() {
    _brushSize->setValue(std::round(_brushShare * _longerSide));
    emit brushSizeChanged(_brushSize->value());
}

void CutoutSection::commitEdgeBlur(double radius) {
    emit edgeBlurChanged(radius);
    _edgeBlur->refreshText();
    _edgeBlur->setValue(radius);
}

void CutoutSection::setEdgeBlur(double radius) {
    _edgeBlur->setValue(radius);
}

void CutoutSection::setQuality(double quality) {
    const QSignalBlocker blocker(_quality);
    _quality->setValue(int(quality * kQualitySteps));
}

bool CutoutSection::cleansEdgeColours() const {
    return _cleanEdgeColours->isChecked();
}

void CutoutSection::setCleansEdgeColours(bool clean) {
    const QSignalBlocker blocker(_cleanEdgeColours);
    _cleanEdgeColours->setChecked(clean);
}

} // namespace tessivo
