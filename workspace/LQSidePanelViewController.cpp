/*
 * Builds a scrolling column of three collapsible sections, crop, cut-out and photomontage, and
 * turns their controls into calls on the canvas and the window controller. Opening a section
 * cancels the controller's current operation, puts the canvas in the matching mode and closes the
 * other two. The handlers reach the canvas through scrollView(), which gives null without a
 * controller, and then skip that part of their work. The constructor creates the sections first,
 * because the brush, crop and style steps after it use widgets that the section builders store in
 * members.
 */
#include "LQSidePanelViewController.h"

#include "ASCSquiggle.h"
#include "ASCSquiggleView.h"
#include "ImageNamed.h"
#include "LQClickableLabel.h"
#include "LQCropView.h"
#include "LQMainWindowController.h"
#include "LQPhotoMontageSection.h"
#include "LQScrollView.h"
#include "LQSettingsKeys.h"
#include "LQTileManager.h"
#include "LQUndoManager.h"
#include "LQValueControls.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "UserDefaults.h"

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

// The names of a brush button's two pictures, for its plain and its selected state.
struct BrushImages {
    const char* button;
    const char* selectedButton;
};

BrushImages brushImages(int32_t brushType) {
    switch (brushType) {
    case ASCSquiggle::Keep:
        return {"cutout2", "cutout2_selected"};
    case ASCSquiggle::Erase:
        return {"cutout3", "cutout3_selected"};
    // Every type other than Keep and Erase gets this pair, Remove among them.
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
    // A new pixmap has undefined contents, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::white, 2.0));
    // Both frames have sides of 18 and 11, turned by a quarter, and sit near the middle of the 24
    // pixel icon.
    painter.drawRect(landscape ? QRectF(3, 7, 18, 11) : QRectF(7, 3, 11, 18));
    return QIcon(pixmap);
}

// Raises the first letter of each word and leaves the rest alone, which is why the callers lower
// the text first: "SAVE ALL" becomes "save all" and then "Save All". Two spaces in a row yield an
// empty word, which is skipped and comes back as a space in the join.
QString capitalizedWords(const QString& text) {
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& word : words) {
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

LQSidePanelViewController::LQSidePanelViewController(LQMainWindowController* controller,
                                                     QWidget* parent)
    : QWidget(parent), _controller(controller) {
    setObjectName(QStringLiteral("sidePanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // The content follows the width of the panel, so it needs no horizontal scroll bar and scrolls
    // only up and down.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("sidePanelContent"));
    _stack = new QVBoxLayout(content);
    _stack->setContentsMargins(0, 0, 0, 0);
    _stack->setSpacing(1);
    makeSection(CropSection, LQLocalizedString("Crop_Title"),
                LQLocalizedString("Correction_Crop_Desc"), kCropBodyHeight);
    makeSection(CutOutSection, LQLocalizedString("CutOut_Title"),
                LQLocalizedString("Correction_SelectAndClip_Desc"), kCutOutBodyHeight);
    makeSection(PhotoMontageSection, LQLocalizedString("Photomontage_Title"),
                LQLocalizedString("Correction_ChromaKey_Desc"), kPhotoMontageBodyHeight);
    // The stretch takes the spare height and keeps the headers together at the top when sections
    // are closed.
    _stack->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    // Remove is the brush selected at the start. This styles all three brush rows, so it has to
    // come after the cut-out section is built.
    backgroundPressed();
    // The checkbox took its stored state before its signal was connected, so the tile manager has
    // not heard of it and is told here.
    if (_controller)
        _controller->tileManager()->setCleansEdgeColours(_cleanEdgeColours->isChecked());
    setupCropView();
    NotificationCenter::defaultCenter().addObserver(
        this, ASCSquiggleView::EraseButtonStateNotification,
        [this](const QVariant& object) { eraseButtonStateChanged(object.toBool()); });
    // Until this point the bodies have no fixed height and no arrow picture. From here on each
    // section is either fully open or at height zero.
    collapseAllSections();
    // The first call only sets the control; the second hands the thickness to the canvas, whether
    // or not the control signals a change.
    setBrushSizeValue(kDefaultBrushSize);
    brushSizeValueChanged();
    applyStyle();
}

// Creates a header and the body under it, adds both to the column and records them under the
// section's index. The body builders also fill the member pointers of their controls.
void LQSidePanelViewController::makeSection(Section section, const QString& title,
                                            const QString& tooltip, int openHeight) {
    auto* header = new QToolButton(this);
    header->setObjectName(QStringLiteral("sectionHeader"));
    header->setText(title);
    header->setToolTip(tooltip);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setFixedHeight(36);
    header->setAutoRaise(true);
    // The section is captured by value because the parameter is gone by the time of the click.
    connect(header, &QToolButton::clicked, this, [this, section] {
        switch (section) {
        case CropSection:
            showHideCropView();
            break;
        case CutOutSection:
            showHideCutOutView();
            break;
        case PhotoMontageSection:
            showHidePhotoMontageView();
            break;
        }
    });
    QWidget* body = section == CutOutSection ? makeCutOutBody()
                    : section == CropSection ? makeCropBody()
                                             : makePhotoMontageBody();
    body->setObjectName(QStringLiteral("sectionBody"));
    _stack->addWidget(header);
    _stack->addWidget(body);
    // The header is stored twice because it also serves as the arrow: the open or closed picture
    // is its icon. The body's open height is only recorded here and is applied by openSection.
    _sections[section] = {header, body, header, openHeight};
}

// Creates one brush row: marker, button and caption. The three widgets are handed back through the
// pointer arguments, which must not be null, so that selectBrush can restyle them later. The row
// owns them.
QWidget* LQSidePanelViewController::makeBrushRow(int32_t brushType, QToolButton** button,
                                                 LQClickableLabel** label, QLabel** marker,
                                                 const QString& title, const QString& tooltip) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    *marker = new QLabel(row);
    (*marker)->setFixedSize(kMarkerSize, kMarkerSize);
    *button = new QToolButton(row);
    (*button)->setIconSize(QSize(kBrushIconSize, kBrushIconSize));
    (*button)->setAutoRaise(true);
    *label = new LQClickableLabel(title, row);
    (*button)->setToolTip(tooltip);
    (*label)->setToolTip(tooltip);
    layout->addWidget(*marker);
    layout->addWidget(*button);
    layout->addWidget(*label, 1);
    // Button and caption share this choice, so a click on either has the same effect. Erase goes
    // through erasePressed, which checks that the brush is available.
    auto select = [this, brushType] {
        if (brushType == ASCSquiggle::Keep)
            foregroundPressed();
        else if (brushType == ASCSquiggle::Erase)
            erasePressed();
        else
            backgroundPressed();
    };
    connect(*button, &QToolButton::clicked, this, select);
    connect(*label, &LQClickableLabel::clicked, this, select);
    return row;
}

QWidget* LQSidePanelViewController::makeCutOutBody() {
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->setSpacing(4);
    layout->addWidget(
        makeBrushRow(ASCSquiggle::Keep, &cutOutViewAreasToKeepButton, &cutOutViewAreasToKeepLabel,
                     &cutOutViewPaintAreasToKeepImageView, LQLocalizedString("GrabCutTool_Keep"),
                     LQLocalizedString("GrabCutTool_Keep_Desc")));
    layout->addWidget(makeBrushRow(
        ASCSquiggle::Remove, &cutOutViewAreasToRemoveButton, &cutOutViewAreasToRemoveLabel,
        &cutOutViewPaintAreasToRemoveImageView, LQLocalizedString("GrabCutTool_Remove"),
        LQLocalizedString("GrabCutTool_Remove_Desc")));
    layout->addWidget(makeBrushRow(ASCSquiggle::Erase, &cutOutViewEraseButton,
                                   &cutOutViewEraseLabel, &cutOutViewEraseImageView,
                                   LQLocalizedString("ErasePainting"),
                                   LQLocalizedString("GrabCutTool_Erase_Desc")));

    auto* brushLabel = caption(LQLocalizedString("Label_BrushSize"), body);
    brushLabel->setToolTip(LQLocalizedString("Help_BrushSize"));
    _brushSize = new LQValueControls(kBrushSizeMinimum, kBrushSizeMaximum, body);
    auto* blurLabel = caption(LQLocalizedString("Label_Feather"), body);
    blurLabel->setToolTip(LQLocalizedString("Help_BrushFeather"));
    _edgeBlur = new LQValueControls(0, kEdgeBlurMaximum, body);
    _cleanEdgeColours = new QCheckBox(LQLocalizedString("Label_CleanEdgeColours"), body);
    _cleanEdgeColours->setToolTip(LQLocalizedString("Help_CleanEdgeColours"));
    // Set before the toggled signal is connected below, so loading the setting does not write it
    // back or call the controller.
    _cleanEdgeColours->setChecked(UserDefaults::value(LQSettingsKeys::CleanEdgeColours).toBool());
    auto* qualityLabel = caption(LQLocalizedString("GrabCutTool_Performance"), body);
    qualityLabel->setToolTip(LQLocalizedString("GrabCutTool_Performance_Desc"));
    cutOutViewQualitySlider = new QSlider(Qt::Horizontal, body);
    // The slider only holds whole numbers, so each quality level is divided into kQualitySteps
    // positions. Position kQualitySteps stands for quality 1.0, and the ticks mark the whole
    // levels.
    cutOutViewQualitySlider->setRange(0, kQualityMaximum * kQualitySteps);
    cutOutViewQualitySlider->setTickInterval(kQualitySteps);
    cutOutViewQualitySlider->setTickPosition(QSlider::TicksBelow);
    // The two equal stretches spread the three captions from the left end to the right end under
    // the slider.
    auto* marks = new QHBoxLayout();
    marks->addWidget(caption(LQLocalizedString("GrabCutTool_Performance_Faster"), body));
    marks->addStretch(1);
    marks->addWidget(caption(LQLocalizedString("GrabCutTool_Performance_Normal"), body));
    marks->addStretch(1);
    marks->addWidget(caption(LQLocalizedString("GrabCutTool_Performance_Better"), body));
    for (QWidget* w :
         {static_cast<QWidget*>(brushLabel), static_cast<QWidget*>(_brushSize),
          static_cast<QWidget*>(blurLabel), static_cast<QWidget*>(_edgeBlur),
          static_cast<QWidget*>(_cleanEdgeColours), static_cast<QWidget*>(qualityLabel),
          static_cast<QWidget*>(cutOutViewQualitySlider)})
        layout->addWidget(w);
    layout->addLayout(marks);

    connect(_brushSize, &LQValueControls::sliderValueChanged, this,
            [this] { brushSizeValueChanged(); });
    // A committed value is first written into the control, because brushSizeValueChanged takes the
    // thickness from there and not from an argument. The edge blur below works the same way.
    connect(_brushSize, &LQValueControls::controlValueCommitted, this, [this](double value) {
        setBrushSizeValue(value);
        brushSizeValueChanged();
    });
    connect(_edgeBlur, &LQValueControls::sliderValueChanged, this,
            [this] { edgeBlurValueChanged(); });
    connect(_edgeBlur, &LQValueControls::controlValueCommitted, this, [this](double value) {
        setEdgeBlurSliderValue(value);
        edgeBlurValueChanged();
    });
    connect(_cleanEdgeColours, &QCheckBox::toggled, this,
            &LQSidePanelViewController::edgeColourCleaningChanged);
    connect(cutOutViewQualitySlider, &QSlider::valueChanged, this,
            [this] { qualityValueChanged(); });
    return body;
}

QWidget* LQSidePanelViewController::makeOrientationButton(bool landscape, QToolButton** button,
                                                          QFrame** border) {
    // The holder has a fixed size, so showing or hiding the highlight does not shift the row.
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
    // The highlight fills the cell while the button is centred in it. The button was created later
    // and therefore lies on top and receives the clicks.
    grid->addWidget(*border, 0, 0);
    grid->addWidget(*button, 0, 0, Qt::AlignCenter);
    return holder;
}

QWidget* LQSidePanelViewController::makeCropBody() {
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(14, 6, 14, 6);
    layout->setSpacing(4);
    cropViewTitleLabel = caption(QString(), body);
    chooseSizePopUpButton = new QComboBox(body);
    // The entries start empty and get their texts by index: 2 just below, 3 to 7 in
    // setupPopUpButtonForOrientation, and the original and custom ones in setupCropView. The index
    // is passed to the crop view as the ratio index, so the order here must agree with its ratios.
    for (int32_t i = 0; i < LQCropView::kRatioCount; ++i)
        chooseSizePopUpButton->addItem(QString());
    chooseSizePopUpButton->setItemText(2, QStringLiteral("1:1"));
    auto* orientation = new QHBoxLayout();
    cropViewOrientationLabel = caption(QString(), body);
    orientation->addWidget(cropViewOrientationLabel, 1);
    orientation->addWidget(
        makeOrientationButton(false, &cropViewPortraitButton, &portraitBorderView));
    orientation->addWidget(
        makeOrientationButton(true, &cropViewLandscapeButton, &landscapeBorderView));
    cropViewCropButton = new QPushButton(body);
    cropViewCropButton->setObjectName(QStringLiteral("cropButton"));
    layout->addWidget(cropViewTitleLabel);
    layout->addWidget(chooseSizePopUpButton);
    layout->addLayout(orientation);
    layout->addWidget(cropViewCropButton);

    // activated is emitted for a choice by the user and not for setCurrentIndex, so resetting the
    // list from code does not come back through this handler.
    connect(chooseSizePopUpButton, &QComboBox::activated, this,
            [this] { chooseSizeButtonPressed(); });
    connect(cropViewPortraitButton, &QToolButton::clicked, this,
            [this] { choosePortraitLayout(); });
    connect(cropViewLandscapeButton, &QToolButton::clicked, this,
            [this] { chooseLandscapeLayout(); });
    connect(cropViewCropButton, &QPushButton::clicked, this, [this] { cropPressed(); });
    return body;
}

LQScrollView* LQSidePanelViewController::scrollView() const {
    // Asked anew on each use and not stored, so the answer follows detachController at once.
    return _controller ? _controller->scrollView() : nullptr;
}

// ---- sections

int LQSidePanelViewController::bodyHeight(int section) const {
    const QWidget* body = _sections[section].body;
    // isVisibleTo ignores whether the panel itself is on screen, so an open section counts as open
    // while the panel is hidden. setFixedHeight also sets the maximum height, so this gives the
    // height last assigned, even before the layout has run: openHeight for an open section, 0 for
    // a closed one.
    return body->isVisibleTo(this) ? body->maximumHeight() : 0;
}

// Changes the panel only. The canvas stays in its current mode, so closing the crop section does
// not leave crop mode.
void LQSidePanelViewController::collapseAllSections() {
    for (SectionWidgets& s : _sections) {
        s.body->setFixedHeight(0);
        s.body->setVisible(false);
        s.arrow->setIcon(LQImageNamed(QStringLiteral("play_closed")));
    }
}

void LQSidePanelViewController::openSection(Section section) {
    // Closing everything first means that at most one section is open at a time.
    collapseAllSections();
    SectionWidgets& s = _sections[section];
    s.body->setFixedHeight(s.openHeight);
    s.body->setVisible(true);
    s.arrow->setIcon(LQImageNamed(QStringLiteral("play_open")));
}

// Acts as a toggle: a click on the open section closes it and touches nothing else. Otherwise the
// current operation is cancelled and its indicator hidden before the canvas changes mode.
void LQSidePanelViewController::showHideCropView() {
    if (bodyHeight(CropSection) != 0) {
        collapseAllSections();
        return;
    }
    if (_controller) {
        _controller->cancelOperation();
        _controller->hideActivity();
    }
    // The frame is reset only on entering crop mode. Closing and reopening the section within that
    // mode keeps the ratio and orientation the user chose.
    if (LQScrollView* canvas = scrollView();
        canvas && canvas->getMode() != LQScrollView::CropMode) {
        canvas->setMode(LQScrollView::CropMode);
        resetCropView();
    }
    openSection(CropSection);
}

void LQSidePanelViewController::showHideCutOutView() {
    if (bodyHeight(CutOutSection) != 0) {
        collapseAllSections();
        return;
    }
    if (_controller) {
        _controller->cancelOperation();
        _controller->hideActivity();
    }
    // Brush mode is set on each opening, even if the canvas is already in it. A new cut-out is
    // requested only when the strokes allow one and the document has not finished one.
    if (LQScrollView* canvas = scrollView()) {
        canvas->setMode(LQScrollView::BrushMode);
        // The cut-out on display may not be the result of the current strokes.
        if (canvas->squiggleView()->canGrabcut() && !canvas->document().getDidFinishGrabcut())
            canvas->document().requestGrabcut();
    }
    openSection(CutOutSection);
}

void LQSidePanelViewController::showHidePhotoMontageView() {
    if (bodyHeight(PhotoMontageSection) != 0) {
        collapseAllSections();
        return;
    }
    if (_controller) {
        _controller->cancelOperation();
        _controller->hideActivity();
    }
    // The selected backdrop is shown only when the canvas enters montage mode, whereas the grid
    // below is reloaded each time the section opens.
    if (LQScrollView* canvas = scrollView();
        canvas && canvas->getMode() != LQScrollView::MontageMode) {
        canvas->setMode(LQScrollView::MontageMode);
        _photoMontage->showSelectedBackdrop();
    }
    _photoMontage->reloadData();
    openSection(PhotoMontageSection);
}

// Opens the section but does not close it, unlike the toggle it calls, so calling it again while
// the section is open has no effect.
void LQSidePanelViewController::showCutOutView() {
    if (bodyHeight(CutOutSection) == 0)
        showHideCutOutView();
}

// ---- photomontage

QWidget* LQSidePanelViewController::makePhotoMontageBody() {
    _photoMontage = new LQPhotoMontageSection(this);
    // Choosing a backdrop cancels the controller's current operation, just as opening a section
    // does.
    connect(_photoMontage, &LQPhotoMontageSection::willChooseBackdrop, this, [this] {
        if (_controller) {
            _controller->cancelOperation();
            _controller->hideActivity();
        }
    });
    connect(_photoMontage, &LQPhotoMontageSection::backdropChosen, this,
            [this](const QImage& image) {
                // A photo decoded in the background may arrive after montage mode ended.
                LQScrollView* canvas = scrollView();
                if (canvas && canvas->getMode() == LQScrollView::MontageMode)
                    canvas->setImage(image);
            });
    // Saving is announced as a notification, so it does not depend on the controller pointer.
    connect(_photoMontage, &LQPhotoMontageSection::saveMontagePressed, this, [] {
        NotificationCenter::defaultCenter().post(LQMainWindowDelegate::SaveImageNotification);
    });
    // The connections above are in place first, so a signal emitted during this set-up is not
    // lost.
    _photoMontage->setupPhotoMontageView();
    _photoMontage->saveButton()->setText(
        capitalizedWords(LQLocalizedString("SaveAnyChanges_Save").toLower()));
    return _photoMontage;
}

// ---- crop

void LQSidePanelViewController::setupCropView() {
    // Fills in the texts that makeCropBody left empty. This runs once, from the constructor.
    cropViewTitleLabel->setText(LQLocalizedString("Crop_Title"));
    cropViewOrientationLabel->setText(LQLocalizedString("Orientation"));
    chooseSizePopUpButton->setItemText(LQCropView::kOriginalRatioIndex,
                                       LQLocalizedString("Original"));
    chooseSizePopUpButton->setItemText(LQCropView::kCustomRatioIndex, LQLocalizedString("Custom"));
    chooseSizePopUpButton->setCurrentIndex(LQCropView::kOriginalRatioIndex);
    cropViewCropButton->setText(capitalizedWords(LQLocalizedString("Crop_Button_Title").toLower()));
    // The frame starts in portrait.
    setupPopUpButtonForOrientation(kPortrait);
    // Only the highlight is set here. choosePortraitLayout would also change and update the crop
    // view, which resetCropView does on entering crop mode.
    landscapeBorderView->hide();
    // An applied crop changes the image size, so the ratio and orientation are chosen afresh after
    // it. The connection is made only here, so the controller must already have its canvas when
    // the panel is created.
    if (LQScrollView* canvas = scrollView())
        connect(canvas, &LQScrollView::cropDidApply, this,
                &LQSidePanelViewController::resetCropView);
}

void LQSidePanelViewController::resetCropView() {
    LQScrollView* canvas = scrollView();
    if (!canvas)
        return;
    // The list is changed without a signal, so the crop view is told separately on the next line.
    chooseSizePopUpButton->setCurrentIndex(LQCropView::kOriginalRatioIndex);
    setCropRatioIndex(LQCropView::kOriginalRatioIndex);
    const QSizeF image = canvas->squiggleView()->size();
    // The longer side decides: 4000 x 3000 gives landscape, 3000 x 4000 portrait. A square image
    // counts as portrait.
    if (image.width() > image.height())
        chooseLandscapeLayout();
    else
        choosePortraitLayout();
}

// Hands the ratio to the crop view. The custom entry also turns on the custom ratio, and any other
// index turns it off again. The frame is unlocked before the canvas updates it, the same order the
// orientation methods use.
void LQSidePanelViewController::setCropRatioIndex(int32_t index) {
    LQScrollView* canvas = scrollView();
    if (!canvas)
        return;
    LQCropView& crop = *canvas->cropView();
    crop.setCurrentRatioIndex(index);
    crop.setShouldUseCustomRatio(index == LQCropView::kCustomRatioIndex);
    crop.unlockFrame();
    canvas->updateCropView();
}

void LQSidePanelViewController::chooseSizeButtonPressed() {
    setCropRatioIndex(chooseSizePopUpButton->currentIndex());
}

// Keeps three things in step: the highlight, the crop view's rotation and the titles in the list.
// The selected index stays the same, so a chosen "3:2" becomes "2:3".
void LQSidePanelViewController::choosePortraitLayout() {
    portraitBorderView->show();
    landscapeBorderView->hide();
    cropPortraitPressed();
    setupPopUpButtonForOrientation(kPortrait);
}

void LQSidePanelViewController::chooseLandscapeLayout() {
    landscapeBorderView->show();
    portraitBorderView->hide();
    cropLandscapePressed();
    setupPopUpButtonForOrientation(kLandscape);
}

void LQSidePanelViewController::cropPortraitPressed() {
    if (LQScrollView* canvas = scrollView()) {
        canvas->cropView()->unlockFrame();
        // The ratio is left unturned for portrait and turned for landscape, which matches the two
        // sets of titles in the list.
        canvas->cropView()->setShouldRotateRatio(false);
        canvas->updateCropView();
    }
}

void LQSidePanelViewController::cropLandscapePressed() {
    if (LQScrollView* canvas = scrollView()) {
        canvas->cropView()->unlockFrame();
        canvas->cropView()->setShouldRotateRatio(true);
        canvas->updateCropView();
    }
}

void LQSidePanelViewController::setupPopUpButtonForOrientation(const QString& orientation) {
    // Both tables need the same order, because entry i is the same ratio turned by a quarter.
    // Switching orientation then changes a title without changing which ratio is selected.
    static const char* const landscape[] = {"3:2", "4:3", "5:4", "7:5", "16:9"};
    static const char* const portrait[] = {"2:3", "3:4", "4:5", "5:7", "9:16"};
    // Any other word leaves the titles as they are.
    if (orientation != kLandscape && orientation != kPortrait)
        return;
    const char* const* titles = orientation == kLandscape ? landscape : portrait;
    // Titles start at entry 3, after the ones that do not depend on orientation. The last step, i
    // = 4, sets entry 7 to "16:9" or "9:16".
    for (int i = 0; i < 5; ++i)
        chooseSizePopUpButton->setItemText(3 + i, QLatin1String(titles[i]));
}

void LQSidePanelViewController::cropPressed() {
    if (LQScrollView* canvas = scrollView())
        canvas->crop();
}

// ---- brushes

void LQSidePanelViewController::foregroundPressed() {
    selectBrush(ASCSquiggle::Keep);
}
void LQSidePanelViewController::backgroundPressed() {
    selectBrush(ASCSquiggle::Remove);
}

void LQSidePanelViewController::erasePressed() {
    // The check covers calls that do not come from the button itself, since a disabled button
    // sends no clicks.
    if (cutOutViewEraseButton->isEnabled())
        selectBrush(ASCSquiggle::Erase);
}

// Tells the canvas about the brush and then restyles all three rows, so the row selected before
// loses its mark in the same pass. Without a canvas the rows are still updated.
void LQSidePanelViewController::selectBrush(int32_t brushType) {
    if (LQScrollView* canvas = scrollView())
        canvas->squiggleView()->setBrushType(brushType);
    struct Row {
        int32_t type;
        QToolButton* button;
        QLabel* label;
        QLabel* marker;
    } rows[] = {
        {ASCSquiggle::Keep, cutOutViewAreasToKeepButton, cutOutViewAreasToKeepLabel,
         cutOutViewPaintAreasToKeepImageView},
        {ASCSquiggle::Remove, cutOutViewAreasToRemoveButton, cutOutViewAreasToRemoveLabel,
         cutOutViewPaintAreasToRemoveImageView},
        {ASCSquiggle::Erase, cutOutViewEraseButton, cutOutViewEraseLabel, cutOutViewEraseImageView},
    };
    for (const Row& row : rows) {
        const bool selected = row.type == brushType;
        const BrushImages images = brushImages(row.type);
        row.button->setIcon(LQImageNamed(selected ? images.selectedButton : images.button));
        // The pixmap is requested for the screen's pixel ratio so that the small marker stays
        // sharp on high density displays.
        row.marker->setPixmap(LQImageNamed(selected ? "cutout_paint2" : "cutout_paint")
                                  .pixmap(QSize(kMarkerSize, kMarkerSize), devicePixelRatioF()));
        QPalette palette = row.label->palette();
        palette.setColor(QPalette::WindowText, selected ? kSelectedCaption : kCaption);
        row.label->setPalette(palette);
    }
}

// Called with the payload of the erase notification. Button and caption are switched together,
// because either one can select the brush.
void LQSidePanelViewController::eraseButtonStateChanged(bool enabled) {
    if (cutOutViewEraseButton->isEnabled() != enabled) {
        cutOutViewEraseButton->setEnabled(enabled);
        cutOutViewEraseLabel->setEnabled(enabled);
    }
    LQScrollView* canvas = scrollView();
    // Erase cannot stay selected once its row is disabled, so the choice falls back to Remove.
    // Turning erase on again does not bring the earlier choice back.
    if (!enabled && canvas && canvas->squiggleView()->brushType() == ASCSquiggle::Erase)
        backgroundPressed();
}

// ---- values

void LQSidePanelViewController::brushSizeValueChanged() {
    // The value is read from the control, so callers must set the control first.
    if (LQScrollView* canvas = scrollView())
        canvas->squiggleView()->setThickness(_brushSize->value());
}

void LQSidePanelViewController::setBrushSizeValue(double value) {
    _brushSize->setValue(value);
}

void LQSidePanelViewController::edgeBlurValueChanged() {
    // Read once, so that the controller and the control are given the same number.
    const double value = _edgeBlur->value();
    if (_controller)
        _controller->edgeBlurValueChanged(value);
    _edgeBlur->refreshText();
    setEdgeBlurSliderValue(value);
}

void LQSidePanelViewController::setEdgeBlurSliderValue(double value) {
    _edgeBlur->setValue(value);
}

void LQSidePanelViewController::detachController() {
    // From here on scrollView() gives null as well. Clicks still restyle the panel, but they no
    // longer reach the canvas or the controller.
    _controller = nullptr;
}

void LQSidePanelViewController::edgeColourCleaningChanged(bool clean) {
    // Stored even without a controller, so the next panel starts with this choice when
    // makeCutOutBody reads it.
    UserDefaults::setValue(LQSettingsKeys::CleanEdgeColours, clean);
    if (_controller)
        _controller->edgeColourCleaningChanged(clean);
}

void LQSidePanelViewController::qualityValueChanged() {
    // Division as double keeps the positions between ticks: halfway between the first two ticks
    // gives 0.5, not 0.
    if (_controller)
        _controller->qualityValueChanged(double(cutOutViewQualitySlider->value()) / kQualitySteps);
}

// The reverse of qualityValueChanged. Signals are blocked while the slider moves, so a value set
// from code is not reported back to the controller as a change by the user. The conversion drops
// any fraction of a slider position.
void LQSidePanelViewController::setQualitySliderValue(double value) {
    const QSignalBlocker blocker(cutOutViewQualitySlider);
    cutOutViewQualitySlider->setValue(int(value * kQualitySteps));
}

void LQSidePanelViewController::toggleScrollPressed() {
    // Flips the current state, so a second press restores it.
    if (LQScrollView* canvas = scrollView())
        canvas->setScrollEnabled(!canvas->scrollEnabled());
}

// ---- styling

QColor LQSidePanelViewController::accentColor() const {
    return QColor(90, 140, 220);
}

void LQSidePanelViewController::applyStyle() {
    const QColor accent = accentColor();
    // The photomontage section gets the accent through its own setter, in addition to the style
    // sheet below.
    _photoMontage->setAccentColor(accent);
    // The selectors starting with # are the object names given in the constructor and the
    // builders, so renaming a widget there drops its style here. %1 is the panel grey and %2 the
    // accent, used for both the filled part of the sliders and the crop highlight. name() turns a
    // colour into hex text: 102, 102, 102 becomes "#666666" and 90, 140, 220 becomes "#5a8cdc".
    setStyleSheet(
        QStringLiteral("#sidePanel, #sidePanelContent { background: #3a3a3a; }"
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
