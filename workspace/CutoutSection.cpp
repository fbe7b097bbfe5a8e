/*
 * Builds the cut-out controls as one column and turns what the user does with them into signals.
 * The brush size is kept as a share of the photo's longer side: a choice made in pixels updates
 * the share, and a new photo or a set share turns it back into pixels. The edge style and the
 * colour cleaning box start from the stored settings and write each change back before announcing
 * it. Picking a brush goes through chooseBrush(), which redraws the four rows, so the highlight
 * and the current brush stay in step.
 */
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

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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

// Indexed by Row, as kRowImages is, so a row that is added or moved has to change in the enum and
// in both tables alike.
constexpr int32_t kRowBrush[] = {Stroke::Keep, Stroke::Remove, Stroke::Detail, Stroke::Erase};

struct BrushImages {
    const char* button;
    const char* selectedButton;
};

// The numbers in the image names do not follow the rows: keep, remove, detail and erase use
// cutout2, cutout1, cutout4 and cutout3.
constexpr BrushImages kRowImages[] = {
    {"cutout2", "cutout2_selected"},
    {"cutout1", "cutout1_selected"},
    {"cutout4", "cutout4_selected"},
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
        makeBrushRow(kDetail, qtTrId("GrabCutTool_Detail"), qtTrId("GrabCutTool_Detail_Desc")));
    layout->addWidget(
        makeBrushRow(kErase, qtTrId("ErasePainting"), qtTrId("GrabCutTool_Erase_Desc")));

    auto* brushLabel = panelCaption(qtTrId("Label_BrushSize"), this);
    brushLabel->setToolTip(qtTrId("Help_BrushSize"));
    _brushSize = new ValueControls(kBrushSizeMinimum, kBrushSizeMinimum, this);
    // Made ahead of its place in the column, as is _edgeBlur: makeEdgeChoice() below calls
    // showEdgeStyle(), which uses both pointers.
    _edgeBlurLabel = panelCaption(qtTrId("Label_Feather"), this);
    _edgeBlur = new ValueControls(0, kEdgeBlurMaximum, this);
    _cleanEdgeColours = new QCheckBox(qtTrId("Label_CleanEdgeColours"), this);
    _cleanEdgeColours->setToolTip(qtTrId("Help_CleanEdgeColours"));
    // Set before toggled is connected, so loading the stored choice neither writes it back nor
    // emits edgeColourCleaningChanged().
    _cleanEdgeColours->setChecked(Settings::value(SettingsKeys::CleanEdgeColours).toBool());
    auto* qualityLabel = panelCaption(qtTrId("GrabCutTool_Performance"), this);
    qualityLabel->setToolTip(qtTrId("GrabCutTool_Performance_Desc"));
    _quality = new Slider(Qt::Horizontal, this);
    // The range is 0 to 200 with a tick at each 100, so the slider at 150 reports a quality of
    // 1.5.
    _quality->setRange(0, kQualityMaximum * kQualitySteps);
    _quality->setTickInterval(kQualitySteps);
    _quality->setTickPosition(QSlider::TicksBelow);
    // The stretches push the three captions to the left, middle and right, under the ticks at 0,
    // 100 and 200.
    auto* marks = new QHBoxLayout();
    marks->addWidget(panelCaption(qtTrId("GrabCutTool_Performance_Faster"), this));
    marks->addStretch(1);
    marks->addWidget(panelCaption(qtTrId("GrabCutTool_Performance_Normal"), this));
    marks->addStretch(1);
    marks->addWidget(panelCaption(qtTrId("GrabCutTool_Performance_Better"), this));
    layout->addWidget(brushLabel);
    layout->addWidget(_brushSize);
    layout->addLayout(makeEdgeChoice());
    for (QWidget* w : std::initializer_list<QWidget*>{_edgeBlurLabel, _edgeBlur, _cleanEdgeColours,
                                                      qualityLabel, _quality})
        layout->addWidget(w);
    layout->addLayout(marks);

    connect(_brushSize, &ValueControls::sliderValueChanged, this,
            [this] { chooseBrushSize(_brushSize->value()); });
    connect(_brushSize, &ValueControls::controlValueCommitted, this,
            &CutoutSection::commitBrushSize);
    connect(_edgeBlur, &ValueControls::sliderValueChanged, this,
            [this] { commitEdgeBlur(_edgeBlur->value()); });
    // The typed value goes into the control first and is then read back, so the signal carries
    // what the control holds and not the raw entry.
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

// Smooth or Detailed: a caption over a pair of buttons of which one is down.
QLayout* CutoutSection::makeEdgeChoice() {
    auto* column = new QVBoxLayout();
    column->setSpacing(4);
    auto* caption = panelCaption(qtTrId("Label_Edges"), this);
    caption->setToolTip(qtTrId("Help_Edges"));
    column->addWidget(caption);
    auto* pair = new QHBoxLayout();
    pair->setSpacing(0);
    // A button group is exclusive by default: checking one button unchecks the other, and a click
    // on the checked one does not release it.
    auto* group = new QButtonGroup(this);
    const auto add = [&](const char* title, const char* tooltip, const char* name) {
        auto* button = new QPushButton(qtTrId(title), this);
        button->setObjectName(QLatin1String(name));
        button->setCheckable(true);
        button->setToolTip(qtTrId(tooltip));
        group->addButton(button);
        pair->addWidget(button);
        return button;
    };
    _smoothEdges = add("Label_Edges_Smooth", "Help_Edges_Smooth", "edgeChoiceFirst");
    _detailedEdges = add("Label_Edges_Detailed", "Help_Edges_Detailed", "edgeChoiceLast");
    pair->addStretch(1);
    column->addLayout(pair);
    const bool detailed = Settings::value(SettingsKeys::DetailedEdges).toBool();
    (detailed ? _detailedEdges : _smoothEdges)->setChecked(true);
    // Called by hand because the toggled connection is made only afterwards; that order also keeps
    // the stored value from being saved and announced again at start.
    showEdgeStyle(detailed);
    // Listening to one button is enough. Choosing the smooth one unchecks this one, so each change
    // of style arrives here once, with false for smooth.
    connect(_detailedEdges, &QAbstractButton::toggled, this, [this](bool detailed) {
        Settings::setValue(SettingsKeys::DetailedEdges, detailed);
        showEdgeStyle(detailed);
        emit detailedEdgesChanged(detailed);
    });
    return column;
}

// Greys out the blur and its caption for detailed edges and explains why in their tooltips. With
// smooth edges the control's own tooltip is emptied again and only the caption keeps one.
void CutoutSection::showEdgeStyle(bool detailed) {
    _edgeBlur->setEnabled(!detailed);
    _edgeBlurLabel->setEnabled(!detailed);
    const QString tip = qtTrId(detailed ? "Help_BrushFeather_Detailed" : "Help_BrushFeather");
    _edgeBlurLabel->setToolTip(tip);
    _edgeBlur->setToolTip(detailed ? tip : QString());
}

bool CutoutSection::detailedEdges() const {
    return _detailedEdges->isChecked();
}

// Fills _rows[row], which chooseBrush() and eraseButton() read, so the four rows must exist before
// either is used. The button and its caption share one handler and pick the same brush.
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

// Asking for the eraser while its button is off changes nothing and emits nothing. Otherwise the
// rows are redrawn and brushChosen() goes out, even when the brush was already the current one.
// The constructor's own call comes before a listener can connect, so owners read the first brush
// from brush().
void CutoutSection::chooseBrush(int32_t brushType) {
    if (brushType == Stroke::Erase && !eraseButton()->isEnabled())
        return;
    _brush = brushType;
    for (int row = 0; row < kRowCount; ++row) {
        const BrushRow& r = _rows[row];
        const bool selected = kRowBrush[row] == brushType;
        r.button->setIcon(
            bundledIcon(selected ? kRowImages[row].selectedButton : kRowImages[row].button));
        // Rendered for the screen's pixel ratio, so at a ratio of 2 the 12-point marker has 24
        // pixels a side and stays sharp.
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
    // Falls back to the remove brush, so that a disabled eraser is not left as the current brush.
    if (!enabled && _brush == Stroke::Erase)
        chooseBrush(Stroke::Remove);
}

void CutoutSection::commitBrushSize(double size) {
    _brushSize->setValue(size);
    chooseBrushSize(_brushSize->value());
}

void CutoutSection::chooseBrushSize(double size) {
    // Before a photo is set the longer side is 0 and the share stays as it was, which avoids
    // dividing by zero. Choosing 150 on a 6000-pixel side stores 0.025, which a 3000-pixel photo
    // then shows as 75.
    if (_longerSide > 0)
        _brushShare = size / _longerSide;
    emit brushSizeChanged(size);
}

// The maximum is set before the share is shown, so the value meets the new range. For 6000 by 4000
// it is 750, and the default share shows as 200; for a 6-pixel side 0.75 rounds to 1, the least
// allowed.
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
    // Only the displayed size is rounded: a thirtieth of 4000 shows as 133. The signal then takes
    // the size from the control, so listeners get what is on show.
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
    // Blocked so that showing a quality does not come back as qualityChanged(), as though the user
    // had moved the slider.
    const QSignalBlocker blocker(_quality);
    _quality->setValue(int(quality * kQualitySteps));
}

bool CutoutSection::cleansEdgeColours() const {
    return _cleanEdgeColours->isChecked();
}

void CutoutSection::setCleansEdgeColours(bool clean) {
    // Without the blocker the toggled handler would store the value and emit
    // edgeColourCleaningChanged().
    const QSignalBlocker blocker(_cleanEdgeColours);
    _cleanEdgeColours->setChecked(clean);
}

} // namespace tessivo
