/*
 * Stacks three foldable sections, crop, cutout and montage, in a scrolling column and links them
 * to the window's canvas and editing controller. A header click runs the section's toggle, which
 * either folds an open section or stops running work, switches the canvas mode and unfolds it.
 * Signals from the section bodies are passed on to the canvas or the controller. The window
 * pointer is shared by all of this and can be cleared, so each use checks it first.
 */
#include "ToolPanel.h"

#include "BundledImages.h"
#include "Canvas.h"
#include "CropSection.h"
#include "CropTool.h"
#include "CutoutEngine.h"
#include "CutoutSection.h"
#include "Document.h"
#include "EditingController.h"
#include "EditorWindow.h"
#include "MontageSection.h"
#include "StrokeLayer.h"
#include "Translations.h"
#include "ValueControls.h"

#include <QPalette>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {

// 0.4 of 255 is 102, which name() writes into the style sheet as #666666.
constexpr QColor kPanelGrey(102, 102, 102); // red = green = blue = 0.4
constexpr int kHeaderHeight = 36;

} // namespace

// The order matters: addSection fills the table of headers and bodies that collapseAllSections
// walks through, and the connect methods need the sections to exist. The canvas should be there
// already too, because its own signals are connected just here.
ToolPanel::ToolPanel(EditorWindow* window, QWidget* parent) : QWidget(parent), _window(window) {
    setObjectName(QStringLiteral("toolPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // The content follows the viewport's width, which is why the horizontal scroll bar can stay
    // off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("toolPanelContent"));
    _stack = new QVBoxLayout(content);
    _stack->setContentsMargins(0, 0, 0, 0);
    _stack->setSpacing(1);
    _crop = new CropSection(this);
    _cutout = new CutoutSection(this);
    _montage = new MontageSection(this);
    addSection(Section::Crop, _crop, qtTrId("Crop_Title"), qtTrId("Correction_Crop_Desc"),
               kCropBodyHeight);
    addSection(Section::Cutout, _cutout, qtTrId("CutOut_Title"),
               qtTrId("Correction_SelectAndClip_Desc"), kCutoutBodyHeight);
    addSection(Section::Montage, _montage, qtTrId("Photomontage_Title"),
               qtTrId("Correction_ChromaKey_Desc"), kMontageBodyHeight);
    // This stretch must remain the last item of the column: openSection finds it by position.
    _stack->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    connectCrop();
    connectCutout();
    connectMontage();
    collapseAllSections();
    applyStyle();
}

// Adds a header and its body to the column and records both with the height to use when open. The
// height is not applied here; openSection does that.
void ToolPanel::addSection(Section section, QWidget* body, const QString& title,
                           const QString& tooltip, int openHeight) {
    auto* header = new QToolButton(this);
    header->setObjectName(QStringLiteral("sectionHeader"));
    header->setText(title);
    header->setToolTip(tooltip);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setFixedHeight(kHeaderHeight);
    header->setAutoRaise(true);
    connect(header, &QToolButton::clicked, this, [this, section] {
        switch (section) {
        case Section::Crop:
            toggleCropSection();
            break;
        case Section::Cutout:
            toggleCutoutSection();
            break;
        case Section::Montage:
            toggleMontageSection();
            break;
        }
    });
    // The style sheet finds bodies and headers by these shared object names, so renaming one here
    // means changing applyStyle as well.
    body->setObjectName(QStringLiteral("sectionBody"));
    // The montage grid has always shown the panel's own background.
    if (section != Section::Montage)
        body->setAttribute(Qt::WA_StyledBackground);
    _stack->addWidget(header);
    _stack->addWidget(body);
    widgets(section) = {header, body, openHeight};
}

// The enum value is the index into the table, so the values must start at 0 and stay within its
// size.
ToolPanel::SectionWidgets& ToolPanel::widgets(Section section) {
    return _sections[static_cast<int>(section)];
}

// Null once the window is detached; callers look it up afresh each time instead of keeping the
// pointer.
Canvas* ToolPanel::canvas() const {
    return _window ? _window->canvas() : nullptr;
}

// From here on headers still fold and unfold, but nothing reaches the canvas or the controller.
void ToolPanel::detachWindow() {
    _window = nullptr;
}

// ---- wiring the sections

void ToolPanel::connectCrop() {
    connect(_crop, &CropSection::ratioChosen, this, [this](int index) {
        if (Canvas* canvas = this->canvas()) {
            // The frame is updated last, after the index, the custom flag and the unlocking are
            // all in place, so that it is worked out from the new settings.
            CropTool& crop = *canvas->cropTool();
            crop.setCurrentRatioIndex(index);
            crop.setShouldUseCustomRatio(index == CropTool::kCustomRatioIndex);
            crop.unlockFrame();
            canvas->updateCropFrame();
        }
    });
    connect(_crop, &CropSection::orientationChosen, this, [this](bool landscape) {
        if (Canvas* canvas = this->canvas()) {
            canvas->cropTool()->unlockFrame();
            canvas->cropTool()->setShouldRotateRatio(landscape);
            canvas->updateCropFrame();
        }
    });
    connect(_crop, &CropSection::cropRequested, this, [this] {
        if (Canvas* canvas = this->canvas())
            canvas->crop();
    });
    // After a crop the photo has new proportions, so the section is reset to match them.
    if (Canvas* canvas = this->canvas())
        connect(canvas, &Canvas::cropApplied, this, &ToolPanel::resetCrop);
}

// Brush settings go to the canvas's stroke layer, edge and quality settings to the editing
// controller. After connecting, the values shown at the start are handed over by hand, since no
// change signal has announced them.
void ToolPanel::connectCutout() {
    connect(_cutout, &CutoutSection::brushChosen, this, [this](int32_t brush) {
        if (Canvas* canvas = this->canvas())
            canvas->strokeLayer()->setBrushType(brush);
    });
    connect(_cutout, &CutoutSection::brushSizeChanged, this, [this](double size) {
        if (Canvas* canvas = this->canvas())
            canvas->strokeLayer()->setThickness(size);
    });
    connect(_cutout, &CutoutSection::edgeBlurChanged, this, [this](double radius) {
        if (_window)
            _window->editing()->setEdgeBlurRadius(radius);
    });
    connect(_cutout, &CutoutSection::edgeColourCleaningChanged, this, [this](bool clean) {
        if (_window)
            _window->editing()->setCleansEdgeColours(clean);
    });
    connect(_cutout, &CutoutSection::detailedEdgesChanged, this, [this](bool detailed) {
        if (_window)
            _window->editing()->setDetailedEdges(detailed);
    });
    connect(_cutout, &CutoutSection::qualityChanged, this, [this](double quality) {
        if (_window)
            _window->editing()->setQuality(quality);
    });
    // The canvas and the engine start from what the section shows.
    if (Canvas* canvas = this->canvas()) {
        canvas->strokeLayer()->setBrushType(_cutout->brush());
        connect(canvas->strokeLayer(), &StrokeLayer::sizeChanged, _cutout,
                &CutoutSection::setPhotoSize);
        // The signal tells of later size changes only, so the present size is passed once here.
        _cutout->setPhotoSize(canvas->strokeLayer()->size());
    }
    if (_window) {
        _window->editing()->engine()->setCleansEdgeColours(_cutout->cleansEdgeColours());
        _window->editing()->engine()->setDetailedEdges(_cutout->detailedEdges());
    }
}

void ToolPanel::connectMontage() {
    // Running work is cancelled and the busy display hidden before a backdrop is chosen.
    connect(_montage, &MontageSection::willChooseBackdrop, this, [this] {
        if (_window) {
            _window->editing()->cancel();
            _window->hideBusy();
        }
    });
    connect(_montage, &MontageSection::backdropChosen, this, [this](const QImage& image) {
        // A photo decoded in the background may arrive after montage mode ended.
        Canvas* canvas = this->canvas();
        if (canvas && canvas->mode() == Canvas::MontageMode)
            canvas->setImage(image);
    });
}

// Passes true only for a photo wider than it is high: 4000 by 3000 gives true, while 3000 by 3000
// and 3000 by 4000 give false.
void ToolPanel::resetCrop() {
    if (Canvas* canvas = this->canvas()) {
        const QSizeF image = canvas->strokeLayer()->size();
        _crop->reset(image.width() > image.height());
    }
}

// ---- the accordion

int ToolPanel::bodyHeight(Section section) const {
    const QWidget* body = _sections[static_cast<int>(section)].body;
    // isVisibleTo asks whether the body would show if the panel did, so an open section counts as
    // open even while the window is hidden. The minimum height is used because it stays at the
    // opening height when the montage body grows.
    return body->isVisibleTo(this) ? body->minimumHeight() : 0;
}

// Setting the fixed height to 0 also brings back the maximum that openSection lifts for the
// montage body.
void ToolPanel::collapseAllSections() {
    for (SectionWidgets& s : _sections) {
        s.body->setFixedHeight(0);
        s.body->setVisible(false);
        s.header->setIcon(bundledIcon(QStringLiteral("play_closed")));
    }
}

// The backdrop grid takes whatever height the panel has left, so that it
// scrolls only once the panel is full.
void ToolPanel::openSection(Section section) {
    // Folding everything first keeps at most one section open.
    collapseAllSections();
    SectionWidgets& s = widgets(section);
    s.body->setFixedHeight(s.openHeight);
    const bool grows = section == Section::Montage;
    // setFixedHeight has set both minimum and maximum. Lifting just the maximum leaves the opening
    // height as the floor, below which the panel scrolls.
    if (grows)
        s.body->setMaximumHeight(QWIDGETSIZE_MAX);
    _stack->setStretchFactor(s.body, grows ? 1 : 0);
    // The stretch below the sections takes the rest otherwise.
    _stack->setStretch(_stack->count() - 1, grows ? 0 : 1);
    s.body->setVisible(true);
    s.header->setIcon(bundledIcon(QStringLiteral("play_open")));
}

// First half of each toggle. An open section is folded and false tells the caller to stop there,
// leaving the canvas mode as it is. For a closed one, running work is cancelled and true lets the
// caller go on to open it.
bool ToolPanel::closeOrStop(Section section) {
    if (bodyHeight(section) != 0) {
        collapseAllSections();
        return false;
    }
    if (_window) {
        _window->editing()->cancel();
        _window->hideBusy();
    }
    return true;
}

void ToolPanel::toggleCropSection() {
    if (!closeOrStop(Section::Crop))
        return;
    // The reset happens only on entering crop mode. Folding the section and opening it again in
    // the same mode keeps the choices made so far.
    if (Canvas* canvas = this->canvas(); canvas && canvas->mode() != Canvas::CropMode) {
        canvas->setMode(Canvas::CropMode);
        resetCrop();
    }
    openSection(Section::Crop);
}

void ToolPanel::toggleCutoutSection() {
    if (!closeOrStop(Section::Cutout))
        return;
    if (Canvas* canvas = this->canvas()) {
        // The mode is set at every opening. A cutout is then requested only if the strokes allow
        // one and the document has no finished result.
        canvas->setMode(Canvas::BrushMode);
        // The cut-out on display may not be the result of the current strokes.
        if (canvas->strokeLayer()->canGrabcut() && !canvas->document().hasFinishedCutout())
            canvas->document().requestGrabcut();
    }
    openSection(Section::Cutout);
}

void ToolPanel::toggleMontageSection() {
    if (!closeOrStop(Section::Montage))
        return;
    // The selected backdrop is put up on entering the mode, not when the section is merely
    // unfolded again, while the grid is reloaded at each opening.
    if (Canvas* canvas = this->canvas(); canvas && canvas->mode() != Canvas::MontageMode) {
        canvas->setMode(Canvas::MontageMode);
        _montage->showSelectedBackdrop();
    }
    _montage->reloadData();
    openSection(Section::Montage);
}

// The check is needed because the toggle would fold a section that is already open.
void ToolPanel::showCutoutSection() {
    if (bodyHeight(Section::Cutout) == 0)
        toggleCutoutSection();
}

// ---- styling

void ToolPanel::applyStyle() {
    // The multi-argument arg fills every %1 and %2 in one pass. The colours become plain text in
    // the sheet, so a later colour change shows only after another call. The sheet also reaches
    // child widgets, which is how the sliders, fields and labels inside the sections get their
    // look.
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
                       // The style sheet's slider looks the same when off unless told.
                       "QSlider::sub-page:horizontal:disabled { background: #5a5a5a; }"
                       "QSlider::handle:horizontal:disabled { background: #8a8a8a; }"
                       "QLineEdit:disabled, #sectionBody QLabel:disabled { color: #8a8a8a; }"
                       "#edgeChoiceFirst, #edgeChoiceLast { color: #e8e8e8; background: #4a4a4a;"
                       "  border: 1px solid #2a2a2a; padding: 3px 10px; }"
                       "#edgeChoiceFirst { border-top-left-radius: 4px;"
                       "  border-bottom-left-radius: 4px; }"
                       "#edgeChoiceLast { border-top-right-radius: 4px;"
                       "  border-bottom-right-radius: 4px; border-left: none; }"
                       "#edgeChoiceFirst:checked, #edgeChoiceLast:checked { color: white;"
                       "  background: %2; }"
                       "#cropHighlight { border: 2px solid %2; border-radius: 4px; }"
                       "#cropButton { color: white; }")
            .arg(kPanelGrey.name(), palette().color(QPalette::Highlight).name()));
}

} // namespace tessivo
