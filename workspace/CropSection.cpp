/*
 * Offers the crop controls and reports choices as signals, without cropping anything itself.
 * Ratios are passed on as positions in the chooser, and the orientation as a flag that is true for
 * landscape. Changing the orientation also rewrites the titles of the fixed ratios, so one
 * position stands for 3:2 or 2:3 depending on the orientation. reset() goes through the same
 * methods as a choice made in code, so listeners hear about it too.
 */
#include "CropSection.h"

#include "CropTool.h"
#include "PanelText.h"
#include "Translations.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {

constexpr int kOrientationIconSize = 24;
constexpr int kOrientationBoxSize = 36;
// Custom, Original and 1:1 come first and read the same in both orientations. The five titles
// below take positions 3 to 7.
constexpr int kFirstFixedRatio = 3;
constexpr int kFixedRatioCount = 5;
// Entry by entry, this table and the portrait one name the same ratio turned round. Their order
// must match, or changing the orientation would change the chosen ratio's title to a different
// shape.
constexpr const char* kLandscapeTitles[kFixedRatioCount] = {"3:2", "4:3", "5:4", "7:5", "16:9"};
constexpr const char* kPortraitTitles[kFixedRatioCount] = {"2:3", "3:4", "4:5", "5:7", "9:16"};

// A frame taller or wider than high, for the orientation buttons.
QIcon orientationIcon(bool landscape) {
    // The pixmap starts transparent so that the highlight behind the button shows through around
    // the white frame.
    QPixmap pixmap(kOrientationIconSize, kOrientationIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::white, 2.0));
    painter.drawRect(landscape ? QRectF(3, 7, 18, 11) : QRectF(7, 3, 11, 18));
    return QIcon(pixmap);
}

} // namespace

CropSection::CropSection(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 6, 14, 6);
    layout->setSpacing(4);
    _chooser = new QComboBox(this);
    // Entries are created blank first, because setItemText() has no effect on a position that does
    // not exist yet.
    for (int32_t i = 0; i < CropTool::kRatioCount; ++i)
        _chooser->addItem(QString());
    _chooser->setItemText(CropTool::kCustomRatioIndex, qtTrId("Custom"));
    _chooser->setItemText(CropTool::kOriginalRatioIndex, qtTrId("Original"));
    _chooser->setItemText(2, QStringLiteral("1:1"));
    _chooser->setCurrentIndex(CropTool::kOriginalRatioIndex);
    auto* orientation = new QHBoxLayout();
    orientation->addWidget(panelCaption(qtTrId("Orientation"), this), 1);
    orientation->addWidget(makeOrientationButton(false, &_portrait, &_portraitHighlight));
    orientation->addWidget(makeOrientationButton(true, &_landscape, &_landscapeHighlight));
    _cropButton = new QPushButton(capitalizedWords(qtTrId("Crop_Button_Title").toLower()), this);
    _cropButton->setObjectName(QStringLiteral("cropButton"));
    layout->addWidget(panelCaption(qtTrId("Crop_Title"), this));
    layout->addWidget(_chooser);
    layout->addLayout(orientation);
    layout->addWidget(_cropButton);

    // activated() fires for the user's choices and not for setCurrentIndex(), which is why
    // chooseRatio() emits its signal itself.
    connect(_chooser, &QComboBox::activated, this, &CropSection::ratioChosen);
    connect(_portrait, &QToolButton::clicked, this, &CropSection::choosePortrait);
    connect(_landscape, &QToolButton::clicked, this, &CropSection::chooseLandscape);
    connect(_cropButton, &QPushButton::clicked, this, &CropSection::cropRequested);
    // The frame starts in portrait.
    _landscapeHighlight->hide();
    // Sets the titles directly instead of through chooseOrientation(), so construction emits no
    // orientation signal.
    showRatioTitles(false);
}

// Returns the holder for the layout and hands the button and its highlight back through the
// pointers. The holder's fixed size keeps the row steady when a highlight is hidden.
QWidget* CropSection::makeOrientationButton(bool landscape, QToolButton** button,
                                            QFrame** highlight) {
    auto* holder = new QWidget(this);
    holder->setFixedSize(kOrientationBoxSize, kOrientationBoxSize);
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    // The highlight box lies behind the button, in the same cell.
    *highlight = new QFrame(holder);
    (*highlight)->setObjectName(QStringLiteral("cropHighlight"));
    *button = new QToolButton(holder);
    (*button)->setAutoRaise(true);
    (*button)->setIconSize(QSize(kOrientationIconSize, kOrientationIconSize));
    (*button)->setIcon(orientationIcon(landscape));
    grid->addWidget(*highlight, 0, 0);
    grid->addWidget(*button, 0, 0, Qt::AlignCenter);
    return holder;
}

void CropSection::chooseRatio(int index) {
    _chooser->setCurrentIndex(index);
    emit ratioChosen(index);
}

void CropSection::choosePortrait() {
    chooseOrientation(false);
}

void CropSection::chooseLandscape() {
    chooseOrientation(true);
}

// Emits even when the orientation is unchanged, which reset() relies on to inform listeners for
// each photo. The highlights are already switched when the signal goes out, but the ratio titles
// follow after it.
void CropSection::chooseOrientation(bool landscape) {
    _landscapeHighlight->setVisible(landscape);
    _portraitHighlight->setVisible(!landscape);
    emit orientationChosen(landscape);
    showRatioTitles(landscape);
}

void CropSection::showRatioTitles(bool landscape) {
    const char* const* titles = landscape ? kLandscapeTitles : kPortraitTitles;
    // Only the text changes: the chosen position stays, so a selected 3:2 becomes 2:3 without a
    // ratio signal.
    for (int i = 0; i < kFixedRatioCount; ++i)
        _chooser->setItemText(kFirstFixedRatio + i, QLatin1String(titles[i]));
}

// Listeners get the ratio first and the orientation second, both even if nothing differs from
// before.
void CropSection::reset(bool landscapePhoto) {
    chooseRatio(CropTool::kOriginalRatioIndex);
    chooseOrientation(landscapePhoto);
}

} // namespace tessivo
