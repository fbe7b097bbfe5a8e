/*
 * Builds the hub's fixed pages from translated strings and writes the style sheet that colours the
 * whole window. The two are tied together by object names: a builder names its labels and frames,
 * and the sheet selects on those names, so a name has to change in both places at once. The pages
 * themselves set sizes, margins and alignment but no colours, and they take on their look only
 * when a caller applies the sheet to them or to a parent.
 */
#include "HomePages.h"

#include "BundledImages.h"
#include "HomeGrid.h"
#include "Translations.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tessivo::HomePages {

namespace {

constexpr int kAboutLogoSize = 96;
constexpr int kPageTextWidth = 560;

struct TutorialStep {
    const char* title;
    const char* text;
};

// QT_TRID_NOOP only marks the ids for the translation tools and leaves them as plain strings. The
// lookup happens in tutorialsPage, so the table can be a compile-time constant that does not
// depend on a loaded translator.
constexpr TutorialStep kTutorialSteps[] = {
    {QT_TRID_NOOP("Hub_Tutorial_OpenTitle"), QT_TRID_NOOP("Hub_Tutorial_OpenText")},
    {QT_TRID_NOOP("Hub_Tutorial_PaintTitle"), QT_TRID_NOOP("Hub_Tutorial_PaintText")},
    {QT_TRID_NOOP("Hub_Tutorial_SaveTitle"), QT_TRID_NOOP("Hub_Tutorial_SaveText")},
};

// Writes a colour with its own alpha on the 0 to 255 scale, which QColor::name() would leave out:
// alpha 46 is about 18 percent opaque.
QString rgba(const QColor& color, int alpha) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(alpha);
}

} // namespace

QLabel* label(const QString& text, const char* objectName, QWidget* parent) {
    auto* result = new QLabel(text, parent);
    result->setObjectName(QLatin1String(objectName));
    return result;
}

QLabel* imageLabel(const char* imageName, int size, QWidget* parent) {
    auto* result = new QLabel(parent);
    // An icon may return a smaller pixmap than was asked for, so the fixed size below keeps the
    // space square whatever comes back.
    result->setPixmap(bundledIcon(QLatin1String(imageName)).pixmap(QSize(size, size)));
    result->setFixedSize(size, size);
    return result;
}

QWidget* tutorialsPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(HomeGrid::kMargin, 28, HomeGrid::kMargin, 0);
    layout->setSpacing(18);
    layout->addWidget(label(qtTrId("Hub_Tutorials_Heading"), "homeHeading", page));
    auto* steps = new QHBoxLayout();
    steps->setSpacing(HomeGrid::kSpacing);
    // Follows the table's order, so the badges read 1, 2, 3 and reordering the table renumbers the
    // steps.
    int number = 1;
    for (const TutorialStep& step : kTutorialSteps) {
        auto* card = new QFrame(page);
        card->setObjectName(QStringLiteral("homeStep"));
        card->setMaximumWidth(300);
        auto* cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(18, 18, 18, 20);
        cardLayout->setSpacing(10);
        auto* badge = label(QString::number(number++), "homeStepNumber", card);
        badge->setAlignment(Qt::AlignCenter);
        // Half of 32 is the 16-pixel border radius that the style sheet gives the badge, which
        // makes it a circle. Change both together.
        badge->setFixedSize(32, 32);
        cardLayout->addWidget(badge);
        cardLayout->addWidget(label(qtTrId(step.title), "homeStepTitle", card));
        auto* text = label(qtTrId(step.text), "homeStepText", card);
        text->setWordWrap(true);
        cardLayout->addWidget(text);
        // Cards in a row share one height, so the stretch keeps a shorter card's text at the top.
        cardLayout->addStretch(1);
        steps->addWidget(card, 1);
    }
    // The cards share the width equally up to their 300-pixel maximum; the spacer takes what is
    // left and keeps them to the left.
    steps->addStretch(0);
    layout->addLayout(steps);
    layout->addStretch(1);
    return page;
}

QWidget* aboutPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    // A fixed-width column between stretches, so that wrapped text gets the
    // height it needs (an aligned layout item would not ask for it).
    auto* column = new QWidget(page);
    column->setFixedWidth(kPageTextWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 40, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(imageLabel("tessivo", kAboutLogoSize, column), 0, Qt::AlignHCenter);
    // Captures the layout and the column by reference, so it may only be called while this
    // function runs.
    const auto centered = [&](const QString& text, const char* objectName) {
        auto* item = label(text, objectName, column);
        item->setAlignment(Qt::AlignCenter);
        item->setWordWrap(true);
        layout->addWidget(item);
    };
    centered(qtTrId("YB_Home_Title"), "homeAboutName");
    // The version is read once, so it has to be set on the application before the page is built.
    centered(qtTrId("Version").arg(QCoreApplication::applicationVersion()), "homeAboutVersion");
    layout->addSpacing(8);
    centered(qtTrId("Hub_About_Text"), "homeAboutText");
    layout->addSpacing(8);
    centered(qtTrId("Hub_SamplesCredit"), "homeCredit");

    auto* row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(column);
    row->addStretch(1);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addLayout(row);
    pageLayout->addStretch(1);
    return page;
}

// The values fill %1 to %5 in order: accent, hover, pressed, selected and the tint for hovered
// commands. Hover multiplies the accent's brightness by 1.12 and pressed divides it by 1.18, so an
// HSV value of 200 becomes about 224 and 169. A new placeholder needs its value at the matching
// position in the final arg call.
QString styleSheet(const QColor& accent, const QColor& selected) {
    return QStringLiteral(
               "#homeBackground { background: #1b1b1b; }"
               "#homeSidebar { background: rgba(16, 16, 16, 190);"
               "  border-right: 1px solid rgba(255, 255, 255, 20); }"
               "#homeTitle { color: white; font-size: 26px; font-weight: 300; }"
               "#homeSubtitle { color: #a6a6a6; font-size: 12px; }"
               "#homeOpen { background: %1; color: white; font-size: 15px; font-weight: 600;"
               "  border: none; border-radius: 6px; padding: 11px 16px; }"
               "#homeOpen:hover { background: %2; }"
               "#homeOpen:pressed { background: %3; color: %4; }"
               "#homeCommand { color: #cfcfcf; background: transparent; border: none;"
               "  text-align: left; padding: 7px 10px; border-radius: 5px; font-size: 13px; }"
               "#homeCommand:hover { color: white; background: %5; }"
               "#homeTabBar { border-bottom: 1px solid rgba(255, 255, 255, 26); }"
               "#homeTab { color: white; background: transparent; border: none;"
               "  border-bottom: 2px solid transparent; padding: 14px 16px 11px 16px;"
               "  font-size: 14px; font-weight: 600; }"
               "#homeTab:checked { color: %4; border-bottom: 2px solid %4; }"
               "#homeScroll, #homeGrid { background: transparent; }"
               "#homeCredit { color: #8c8c8c; font-size: 11px; }"
               "#homeHeading { color: white; font-size: 18px; font-weight: 600; }"
               "#homeStep { background: rgba(34, 34, 34, 225); border: 1px solid #3a3a3a;"
               "  border-radius: 8px; }"
               "#homeStepNumber { color: %4; border: 2px solid %4; border-radius: 16px;"
               "  font-weight: 700; font-size: 14px; }"
               "#homeStepTitle { color: white; font-size: 14px; font-weight: 600; }"
               "#homeStepText { color: #bdbdbd; font-size: 12px; }"
               "#homeAboutName { color: white; font-size: 24px; font-weight: 300; }"
               "#homeAboutVersion { color: #9a9a9a; }"
               "#homeAboutText { color: #cfcfcf; font-size: 13px; }")
        .arg(accent.name(), accent.lighter(112).name(), accent.darker(118).name(), selected.name(),
             rgba(accent, 46));
}

} // namespace tessivo::HomePages
