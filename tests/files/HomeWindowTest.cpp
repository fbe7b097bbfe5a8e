/*
 * Tests the home hub window against a HomeSandbox: photos are written and recorded there, a
 * HomeWindow is built from the sandbox's sample state, and its cards, tabs and signals are
 * checked. The window takes its list when it is built, so photos have to be opened in the sandbox
 * first. Removing a card changes the window, the stored list and the sample state together. Clicks
 * on a card are answered later on the event loop, so those requests are awaited.
 */
#include "HomeWindow.h"
#include "HomeCard.h"
#include "HomeSandbox.h"
#include "RecentPhotos.h"
#include "Translations.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace tessivo {

namespace {

// Bounds each wait, which ends early once its condition holds.
constexpr int kTimeoutMs = 10000;

// What the hub asks of the application controller.
struct RequestRecorder : QObject {
    // An empty string is recorded when the hub asks to open without naming a photo, as its open
    // button does.
    QStringList opened;
    int closes = 0;
    explicit RequestRecorder(HomeWindow& home) {
        // The recorder is the context object, so its connections end with it. Declared after the
        // window in each test, it is destroyed first and hears nothing of the window's
        // destruction.
        connect(&home, &HomeWindow::openRequested, this,
                [this](const QString& path) { opened.append(path); });
        connect(&home, &HomeWindow::closed, this, [this] { ++closes; });
    }
};

// The paths in the order of the cards, so comparisons check the order too.
QStringList cellPaths(const HomeWindow& home) {
    QStringList paths;
    for (const HomeCard* cell : home.recentCells())
        paths.append(cell->itemID());
    return paths;
}

// Sends the enter event straight to the card, so the result does not depend on where the real
// pointer is. sendEvent returns after the card has handled it, and its state can be read at once.
void hover(HomeCard* cell) {
    const QPointF inside(cell->width() / 2.0, cell->height() / 2.0);
    QEnterEvent enter(inside, cell->mapToGlobal(inside), cell->mapToGlobal(inside));
    QCoreApplication::sendEvent(cell, &enter);
}

} // namespace

TEST(HomeWindow, FileDeletedOnDiskDisappearsWhenTheWindowIsNextBuilt) {
    HomeSandbox sandbox;
    const QString a = sandbox.writePhoto(QStringLiteral("a.jpg"));
    const QString b = sandbox.writePhoto(QStringLiteral("b.jpg"));
    const QString c = sandbox.writePhoto(QStringLiteral("c.jpg"));
    for (const QString& path : {a, b, c})
        sandbox.open(path);

    HomeWindow showing(sandbox.samples);
    // The photo opened last comes first: a, b, c are shown as c, b, a.
    ASSERT_EQ(cellPaths(showing), (QStringList{c, b, a}));
    ASSERT_TRUE(QFile::remove(b));
    EXPECT_EQ(cellPaths(showing), (QStringList{c, b, a})) << "not while the window shows";

    // Building a window is what drops missing files, both from the cards and from the stored list.
    HomeWindow next(sandbox.samples);
    EXPECT_EQ(cellPaths(next), (QStringList{c, a}));
    EXPECT_EQ(sandbox.storedPaths(), (QStringList{c, a}));
    // Two photos remain, so the samples stay off and the first tab keeps its name for recent
    // files.
    EXPECT_FALSE(sandbox.samples.enabled());
    EXPECT_EQ(next.tabButton(HomeWindow::RecentFilesTab)->text(), qtTrId("Hub_RecentFiles"));
}

TEST(HomeWindow, DeletingTheLastRecordBringsBackTheSamples) {
    HomeSandbox sandbox;
    const QString photo = sandbox.writePhoto(QStringLiteral("only.jpg"));
    sandbox.open(photo);
    HomeWindow home(sandbox.samples);
    home.show();
    ASSERT_EQ(cellPaths(home), QStringList{photo});

    HomeCard* cell = home.recentCells().constFirst();
    // The delete button shows only on a hovered card, so the hover has to come before the click.
    hover(cell);
    ASSERT_TRUE(cell->isDeleteButtonShown());
    EXPECT_EQ(cell->metadataHeight(), HomeCard::kHoveredMetadataHeight);
    QTest::mouseClick(cell->deleteButton(), Qt::LeftButton);

    const QStringList samples{sandbox.samplePath(1), sandbox.samplePath(2)};
    EXPECT_EQ(cellPaths(home), samples);
    EXPECT_TRUE(sandbox.samples.enabled());
    EXPECT_EQ(home.tabButton(HomeWindow::RecentFilesTab)->text(), qtTrId("Hub_Samples"));
    // The list is stored but empty, which is not the same as never having been stored.
    EXPECT_TRUE(RecentPhotos::hasStoredList());
    EXPECT_TRUE(sandbox.storedPaths().isEmpty());

    // While the samples show, they cannot be deleted and nothing is recorded.
    HomeCard* sample = home.recentCells().constFirst();
    hover(sample);
    EXPECT_EQ(sample->metadataHeight(), HomeCard::kHoveredMetadataHeight);
    EXPECT_FALSE(sample->isDeleteButtonShown());
    // Index 0 is now a sample, and asking to remove it changes nothing.
    home.removeRecentPhoto(0);
    EXPECT_EQ(cellPaths(home), samples);
    // Opening a sample is not recorded either, so the stored list stays empty.
    sandbox.open(sandbox.samplePath(1));
    EXPECT_TRUE(sandbox.storedPaths().isEmpty());
}

// With recent photos in the first tab, the samples are a tab away: a click
// on the tab and one on a sample open it. With none, the first tab shows
// them and their own tab goes.
TEST(HomeWindow, TheSamplesStayReachableBesideRecentPhotos) {
    HomeSandbox sandbox;
    const QString photo = sandbox.writePhoto(QStringLiteral("mine.jpg"));
    sandbox.open(photo);
    HomeWindow home(sandbox.samples);
    RequestRecorder requests(home);
    home.resize(1000, 700);
    home.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));
    ASSERT_EQ(cellPaths(home), QStringList{photo});
    // Clicks through the window's own handle, as a user would, and first makes sure that the
    // widget is the one found at that point and nothing covers it. This needs the window to be
    // exposed.
    auto clickCentre = [&](QWidget* widget) {
        const QPoint at = widget->mapTo(&home, widget->rect().center());
        ASSERT_EQ(home.childAt(at), widget);
        QTest::mouseClick(home.windowHandle(), Qt::LeftButton, {}, at);
    };

    QPushButton* samplesTab = home.tabButton(HomeWindow::SamplesTab);
    ASSERT_TRUE(samplesTab->isVisible());
    clickCentre(samplesTab);
    EXPECT_EQ(home.selectedTab(), HomeWindow::SamplesTab);
    const QList<HomeCard*> samples = home.sampleCells();
    ASSERT_EQ(samples.size(), 2);
    EXPECT_EQ(samples[1]->itemID(), sandbox.samplePath(2));
    clickCentre(samples[1]);
    // The request comes after the click has returned, so it is awaited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requests.opened.isEmpty(); }, kTimeoutMs));
    EXPECT_EQ(requests.opened, QStringList{sandbox.samplePath(2)});

    // The last recent photo deleted: the samples move to the first tab.
    home.removeRecentPhoto(0);
    // With no recent photo left, the samples tab goes although it was the selected one, and the
    // selection has to move to the first tab.
    EXPECT_FALSE(samplesTab->isVisible());
    EXPECT_EQ(home.selectedTab(), HomeWindow::RecentFilesTab);
}

TEST(HomeWindow, SignalsOpenRequestsAndTheClosing) {
    HomeSandbox sandbox;
    const QString a = sandbox.writePhoto(QStringLiteral("a.jpg"));
    const QString b = sandbox.writePhoto(QStringLiteral("b.jpg"));
    sandbox.open(a);
    sandbox.open(b);
    HomeWindow home(sandbox.samples);
    RequestRecorder requests(home);
    home.show();

    // The open button names no photo, so the request carries an empty path, and it is there as
    // soon as the click returns.
    QTest::mouseClick(home.openButton(), Qt::LeftButton);
    EXPECT_EQ(requests.opened, QStringList{QString()});

    // The newest photo is first, so card 1 is a, the one opened earlier.
    QTest::mouseClick(home.recentCells().at(1), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.opened.size() == 2; }, kTimeoutMs));
    EXPECT_EQ(requests.opened.last(), a);

    // Closing has to be signalled once, not repeated.
    home.close();
    EXPECT_EQ(requests.closes, 1);
}

TEST(HomeWindow, ThumbnailsArriveUprightAndKeepTheDimensions) {
    HomeSandbox sandbox;
    // Orientation 6 stands for a quarter turn: the pixels are stored as 60 x 40, and the upright
    // picture is 40 x 60.
    const QString path = sandbox.writePhoto(QStringLiteral("turned.jpg"), {60, 40}, 6);
    sandbox.open(path);
    HomeWindow home(sandbox.samples);
    HomeCard* cell = home.recentCells().constFirst();
    // The card exists before its thumbnail, which is loaded in the background.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cell->image().isNull(); }, kTimeoutMs));
    EXPECT_EQ(cell->image().size(), QSize(40, 60));
    EXPECT_EQ(home.recentPhotos().constFirst().dimensions, QStringLiteral("40 x 60 px"));
    // The stored date cannot tell 08:00 from 20:00; the card reads the file's own.
    const QString date = RecentPhoto::shownDate(RecentPhoto::fileDate(QFileInfo(path)));
    // Looks through all labels of the card, so the test does not depend on which one holds the
    // date.
    const QList<QLabel*> labels = cell->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
        return label->text().contains(date);
    })) << qPrintable(date);
}

// A user clicks where the details cover the picture or on the name strip: the
// click goes through the window's hit-testing, as a real one does.
TEST(HomeWindow, OneClickAnywhereOnAHoveredCardOpensIt) {
    HomeSandbox sandbox;
    const QString photo = sandbox.writePhoto(QStringLiteral("a.jpg"));
    sandbox.open(photo);
    HomeWindow home(sandbox.samples);
    RequestRecorder requests(home);
    home.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));

    HomeCard* cell = home.recentCells().constFirst();
    // Points in the card's own coordinates. The name strip lies at the bottom with the details
    // directly above it, so the last point is 16 pixels below the top edge of the details.
    const struct {
        const char* name;
        QPoint point;
    } cases[] = {
        {"centre, over the details", cell->rect().center()},
        {"name strip", QPoint(cell->width() / 2, cell->height() - HomeCard::kNameHeight / 2)},
        {"first detail line", QPoint(cell->width() / 3, cell->height() - HomeCard::kNameHeight -
                                                            HomeCard::kHoveredMetadataHeight + 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied in each round, or the wait below would be satisfied by the request of the round
        // before.
        requests.opened.clear();
        hover(cell);
        ASSERT_EQ(cell->metadataHeight(), HomeCard::kHoveredMetadataHeight);
        const QPoint inWindow = cell->mapTo(&home, c.point);
        // childAt gives the deepest widget at the point, which may be a label inside the card.
        // Either way the click must reach the card.
        const QWidget* hit = home.childAt(inWindow);
        ASSERT_TRUE(hit == cell || cell->isAncestorOf(hit));
        QTest::mouseClick(home.windowHandle(), Qt::LeftButton, {}, inWindow);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !requests.opened.isEmpty(); }, kTimeoutMs));
        EXPECT_EQ(requests.opened, QStringList{photo});
    }
}

// A newcomer can point at any button of the hub and learn what it does.
TEST(HomeWindow, EveryButtonSaysWhatItDoes) {
    HomeSandbox sandbox;
    // A recent photo is recorded first, so that the hub shows its own tab for the samples and that
    // button is checked too.
    sandbox.open(sandbox.writePhoto(QStringLiteral("recent.jpg"), {60, 40}));
    HomeWindow home(sandbox.samples);
    home.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));
    for (const QAbstractButton* button : home.findChildren<QAbstractButton*>()) {
        // Hidden buttons are passed over, since nobody can point at them.
        if (button->isVisibleTo(&home)) {
            EXPECT_FALSE(button->toolTip().isEmpty())
                << qPrintable(button->objectName() + QLatin1Char(' ') + button->text());
        }
    }
}

} // namespace tessivo
