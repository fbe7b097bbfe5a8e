/*
 * Checks the grid of montage backdrops: how its list is read from the settings, repaired, extended
 * and shortened, and which backdrop is selected and announced. The fixture gives each test its own
 * settings file and image folder, answers the open panel with openAnswer and records the
 * backdropChosen signal in a spy. A cell's index is its index in the list, and one more cell at
 * the end adds a photo. start() must run before cells are used, and stored values must be set
 * before it. User photos load in the background, so tests wait for the spy or the list before they
 * check.
 */
#include "BackdropTile.h"
#include "FilePanels.h"
#include "LatestJob.h"
#include "MontageSection.h"
#include "Settings.h"
#include "SettingsKeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace tessivo {

namespace {

// Read from the setting's own default, but the tests also use 15 and 16 as plain numbers, which
// must change along with the length of this list.
const QStringList kBuiltIn = SettingsKeys::PhotomontageImages.defaultValue.toStringList();

// A case's name as a test name: anything but letters and digits becomes '_'.
std::string testName(std::string name) {
    // For example, "fewer built-in ones" becomes "fewer_built_in_ones". The cast keeps negative
    // char values away from isalnum, where they are undefined.
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

// A section on its own settings file and folder of user images; "restarting"
// makes a new section over the same settings.
class PhotoMontageSectionTest : public ::testing::Test {
protected:
    // Puts the settings and the panel's answer in place but makes no section yet, so that a test
    // can first store a list for the section to find.
    PhotoMontageSectionTest() {
        settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("settings.ini")),
                                               QSettings::IniFormat);
        Settings::setStandardForTesting(settings.get());
        FilePanels::setOpenResponder([this](const FilePanels::OpenRequest& request) {
            ++openPanels;
            openPanelExtensions = request.extensions;
            return openAnswer;
        });
    }
    // The section goes first, while its settings are still in place. The two hooks are cleared
    // next, because the responder holds this fixture and the standard settings point to a member
    // about to be destroyed.
    ~PhotoMontageSectionTest() override {
        section.reset();
        FilePanels::setOpenResponder({});
        Settings::setStandardForTesting(nullptr);
    }

    // The spy is attached last, so signals sent while the section is built and shown are not
    // counted. The section has to be shown because click() needs its window handle.
    void start() {
        section = std::make_unique<MontageSection>();
        section->resize(350, 800);
        section->show();
        chosen = std::make_unique<QSignalSpy>(section.get(), &MontageSection::backdropChosen);
    }
    // The old section is destroyed before the new one is made, so nothing but the settings and the
    // files carries over.
    void restart() {
        section.reset();
        start();
    }
    QString writeImage(const QString& name, const QColor& color) {
        // One colour throughout, so a single pixel is enough to tell which image was chosen.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(color);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Reads the settings and not the section, so a change that was never stored shows up.
    QStringList stored() const {
        return settings->value(SettingsKeys::PhotomontageImages.name).toStringList();
    }
    BackdropTile* cell(int index) const { return section->cells().at(index); }
    // A click as the user makes it: through the window, to whatever is there.
    void click(int index, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {}) {
        QWidget* top = section->window();
        const QPoint at = cell(index)->mapTo(top, cell(index)->rect().center());
        QTest::mouseClick(top->windowHandle(), button, modifiers, at);
    }
    // A user's photo arrives from the background.
    bool waitForChosen(qsizetype count) {
        // Returns as soon as the count is reached, or false after ten seconds. More signals than
        // asked for pass too, so tests that need an exact number check the size themselves.
        return QTest::qWaitFor([&] { return chosen->size() >= count; }, 10000);
    }
    // The add cell comes right after the listed backdrops, so its index is the length of the list:
    // 15 at first, 16 after one photo. The count is taken before the click, so the wait is for
    // this photo's own signal.
    void add(const QString& path) {
        const qsizetype before = chosen->size();
        openAnswer = QUrl::fromLocalFile(path);
        click(int(section->photoMontageItems().size()));
        ASSERT_TRUE(waitForChosen(before + 1));
    }
    // Works on a user's backdrop only, as built-in ones have no context menu. The menu is a window
    // of its own, so it has to be exposed before it is clicked, and the removal is its first
    // action.
    void removeWithContextMenu(int index) {
        click(index, Qt::RightButton);
        QMenu* menu = cell(index)->contextMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* remove = menu->actions().constFirst();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
    }

    // Declared first and so destroyed last: QSettings may still write its file into this folder
    // when it is destroyed.
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<MontageSection> section;
    std::unique_ptr<QSignalSpy> chosen;
    QUrl openAnswer;
    int openPanels = 0;
    QStringList openPanelExtensions;
};

TEST_F(PhotoMontageSectionTest, FirstRunShowsAndStoresTheFifteenBuiltInBackdrops) {
    start();
    EXPECT_EQ(section->photoMontageItems(), kBuiltIn);
    EXPECT_EQ(stored(), kBuiltIn);
    // Fifteen backdrops and the cell that adds a photo.
    ASSERT_EQ(section->cells().size(), 16);
    EXPECT_TRUE(cell(0)->isSelected());
    for (int i = 0; i < 15; ++i)
        EXPECT_FALSE(cell(i)->path().isEmpty() || cell(i)->isRemovable()) << i;
    // Thumbnails arrive from the background, decoded small.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cell(14)->thumbnail().isNull(); }, 10000));
    // The limit is in device pixels: on a screen with a ratio of 2, the longer side may be up to
    // four times kItemSize.
    EXPECT_LE(std::max(cell(14)->thumbnail().width(), cell(14)->thumbnail().height()),
              2 * BackdropTile::kItemSize * section->devicePixelRatioF());
}

struct StoredCase {
    const char* name;
    // A QVariant, so that a case can store a value that is not a list at all.
    QVariant value;
};

void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already derives from Test, so the parameter comes in through WithParamInterface
// instead of TestWithParam.
class StoredValueTest : public PhotoMontageSectionTest,
                        public ::testing::WithParamInterface<StoredCase> {};

// Whatever Tessivo did not write there, the built-in backdrops stand in.
TEST_P(StoredValueTest, AnUnusableStoredListFallsBackToTheBuiltInOnes) {
    settings->setValue(SettingsKeys::PhotomontageImages.name, GetParam().value);
    start();
    EXPECT_EQ(section->photoMontageItems(), kBuiltIn);
    // The repaired list is also written back, so the unusable value does not survive the start.
    EXPECT_EQ(stored(), kBuiltIn);
    EXPECT_EQ(section->cells().size(), 16);
}

// The plain text reads back as a list with one entry, "garbage", which names no backdrop. The
// reordered case names two built-in ones and must still give all fifteen in their own order.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredValueTest,
    ::testing::Values(StoredCase{"number", 7}, StoredCase{"text", QStringLiteral("garbage")},
                      StoredCase{"reordered", QStringList{"BackDrop2", "BackDrop1"}},
                      StoredCase{"map", QVariantMap{{"a", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The list is built by a function because the path lies in the fixture's temporary folder, which
// is known only once the test runs.
struct KeptListCase {
    const char* name;
    // The stored list, around the path of a backdrop of the user's.
    std::function<QStringList(const QString& path)> stored;
};

void PrintTo(const KeptListCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptListTest : public PhotoMontageSectionTest,
                     public ::testing::WithParamInterface<KeptListCase> {};

// However the stored list begins, the built-in backdrops come first and the
// user's own stay after them.
TEST_P(KeptListTest, TheUsersBackdropsStayAfterTheBuiltInOnes) {
    // The file has to exist, as a start drops user backdrops whose file is gone.
    const QString path = writeImage(QStringLiteral("beach.png"), Qt::yellow);
    settings->setValue(SettingsKeys::PhotomontageImages.name, GetParam().stored(path));
    start();
    const QStringList expected = kBuiltIn + QStringList{path};
    EXPECT_EQ(section->photoMontageItems(), expected);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(cell(15)->path(), path);
}

// In the last case the stored order is second, first, path. The section must turn this into all
// fifteen in their own order, with the path at index 15.
INSTANTIATE_TEST_SUITE_P(
    Lists, KeptListTest,
    ::testing::Values(KeptListCase{"user's only",
                                   [](const QString& path) { return QStringList{path}; }},
                      KeptListCase{"fewer built-in ones",
                                   [](const QString& path) {
                                       return QStringList{kBuiltIn[0], path};
                                   }},
                      KeptListCase{"reordered built-in ones",
                                   [](const QString& path) {
                                       return QStringList{kBuiltIn[1], kBuiltIn[0], path};
                                   }}),
    [](const auto& info) { return testName(info.param.name); });

// The parameter says whether the file is deleted before the restart.
class RestartTest : public PhotoMontageSectionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RestartTest, AnAddedBackdropStaysUnlessItsFileVanished) {
    const bool deleted = GetParam();
    start();
    const QString path = writeImage(QStringLiteral("beach.png"), Qt::yellow);
    add(path);
    ASSERT_EQ(chosen->size(), 1);
    // The first signal's first argument is the image itself.
    EXPECT_EQ(chosen->at(0).at(0).value<QImage>().pixelColor(5, 5), QColor(Qt::yellow));
    EXPECT_EQ(section->photomontageSelectedIndex(), 15);
    EXPECT_TRUE(section->cells().at(15)->isSelected());
    EXPECT_TRUE(openPanelExtensions.contains(QStringLiteral("jpg")));
    if (deleted)
        QFile::remove(path);

    restart();

    const QStringList expected = deleted ? kBuiltIn : kBuiltIn + QStringList{path};
    EXPECT_EQ(section->photoMontageItems(), expected);
    EXPECT_EQ(stored(), expected);
    // The extra cell adds a photo: 16 cells when the file is gone, 17 when it was kept.
    EXPECT_EQ(section->cells().size(), expected.size() + 1);
    EXPECT_EQ(section->photomontageSelectedIndex(), 0) << "every start shows the first backdrop";
}

INSTANTIATE_TEST_SUITE_P(Files, RestartTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "deleted" : "kept");
});

// Entries are told apart by position and not by path. The copies take cells 15 and 16, and the add
// cell moves to 17, which makes 18.
TEST_F(PhotoMontageSectionTest, AddingTheSameFileTwiceGivesTwoCells) {
    start();
    const QString path = writeImage(QStringLiteral("same.png"), Qt::green);
    add(path);
    add(path);
    EXPECT_EQ(section->photoMontageItems(), (kBuiltIn + QStringList{path, path}));
    EXPECT_EQ(section->cells().size(), 18);
    EXPECT_TRUE(cell(16)->isRemovable());
}

TEST_F(PhotoMontageSectionTest, CancellingTheAddPanelChangesNothing) {
    start();
    click(3);
    // A built-in backdrop is announced before the click returns, so no wait is needed here.
    ASSERT_EQ(chosen->size(), 1);
    // An empty URL is how the panel reports that it was cancelled.
    openAnswer = QUrl();
    click(15);
    EXPECT_EQ(openPanels, 1);
    EXPECT_EQ(section->photoMontageItems(), kBuiltIn);
    EXPECT_EQ(stored(), kBuiltIn);
    EXPECT_EQ(chosen->size(), 1) << "the canvas keeps its backdrop";
    EXPECT_EQ(section->photomontageSelectedIndex(), 3);
    EXPECT_TRUE(cell(3)->isSelected());
    EXPECT_FALSE(cell(15)->isSelected());
}

TEST_F(PhotoMontageSectionTest, ControlClickingABuiltInBackdropDoesNothing) {
    start();
    click(2);
    click(5, Qt::LeftButton, Qt::ControlModifier);
    click(6, Qt::RightButton);
    EXPECT_EQ(cell(5)->contextMenu(), nullptr);
    EXPECT_EQ(cell(6)->contextMenu(), nullptr);
    // The one signal comes from cell 2; the other two clicks must add none.
    EXPECT_EQ(chosen->size(), 1);
    EXPECT_EQ(section->photomontageSelectedIndex(), 2);
    EXPECT_TRUE(cell(2)->isSelected());
    EXPECT_FALSE(cell(5)->isSelected());
}

// A built-in backdrop chosen while a photo still loads stays on the canvas.
TEST_F(PhotoMontageSectionTest, ALaterChoiceWinsOverAPhotoStillLoading) {
    start();
    add(writeImage(QStringLiteral("beach.png"), Qt::yellow));
    click(15);
    // Blocks until the photo is decoded but does not run this thread's event loop, so its result
    // is not yet delivered when the next click is made.
    backgroundPool().waitForDone();
    click(3);
    const qsizetype shown = chosen->size();
    const QImage builtIn(MontageSection::montagePathWithItem(kBuiltIn[3]));
    ASSERT_EQ(chosen->last().at(0).value<QImage>().pixelColor(5, 5), builtIn.pixelColor(5, 5));
    // Lets a result that is still queued arrive. It must be dropped, so the count stays the same.
    QCoreApplication::processEvents();
    EXPECT_EQ(chosen->size(), shown);
}

// Indices count from the start of the list, so with fifteen built-in backdrops red is 15 and blue
// is 16.
struct RemoveCase {
    const char* name;
    int selected;
    int removed;
    int selectedAfter;
    QColor shown; // the backdrop chosen by the removal
};

class RemoveTest : public PhotoMontageSectionTest,
                   public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveTest, RemovingAUserBackdropKeepsTheSelectionOnTheSameOrPreviousOne) {
    const RemoveCase& c = GetParam();
    start();
    const QString red = writeImage(QStringLiteral("red.png"), Qt::red);
    const QString blue = writeImage(QStringLiteral("blue.png"), Qt::blue);
    add(red);
    add(blue);
    click(c.selected);
    // Two signals come from the adds and one from the click, which counts even when that backdrop
    // is already selected.
    ASSERT_TRUE(waitForChosen(3));
    // From here on the spy holds only what the removal itself announces, which must be exactly one
    // backdrop.
    chosen->clear();

    removeWithContextMenu(c.removed);
    ASSERT_TRUE(waitForChosen(1));

    QStringList expected = kBuiltIn + QStringList{red, blue};
    expected.removeAt(c.removed);
    EXPECT_EQ(section->photoMontageItems(), expected);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(section->photomontageSelectedIndex(), c.selectedAfter);
    EXPECT_TRUE(cell(c.selectedAfter)->isSelected());
    ASSERT_EQ(chosen->size(), 1);
    EXPECT_EQ(chosen->at(0).at(0).value<QImage>().pixelColor(5, 5), c.shown);
}

// Removing the selected blue at 16 selects red at 15. Removing blue while red is selected leaves
// 15 alone. Removing red while blue is selected moves blue from 16 to 15, so the index changes but
// the backdrop does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveTest,
    ::testing::Values(RemoveCase{"selected", 16, 16, 15, QColor(Qt::red)},
                      RemoveCase{"after_selected", 15, 16, 15, QColor(Qt::red)},
                      RemoveCase{"before_selected", 16, 15, 15, QColor(Qt::blue)}),
    [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
    const char* name;
    std::function<void(const QString& path)> breakFile;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenBackdropTest : public PhotoMontageSectionTest,
                           public ::testing::WithParamInterface<BrokenCase> {};

// A backdrop that cannot be loaded leaves the list; the canvas keeps the one
// it shows, and the selection stays on that one wherever the list moved it.
TEST_P(BrokenBackdropTest, LeavesTheListAndTheSelectionStaysOnTheShownBackdrop) {
    start();
    const QString red = writeImage(QStringLiteral("red.png"), Qt::red);
    const QString green = writeImage(QStringLiteral("green.png"), Qt::green);
    const QString blue = writeImage(QStringLiteral("blue.png"), Qt::blue);
    add(red);
    add(green);
    add(blue);
    ASSERT_EQ(section->photomontageSelectedIndex(), 17);
    // Broken only after all three were added. Red sits at 15, green at 16 and the selected blue at
    // 17.
    GetParam().breakFile(red);

    click(15);
    // Waits for the list to shrink from 18 to 17, because a failed load announces no backdrop to
    // wait for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return section->photoMontageItems().size() == 17; }, 10000));

    const QStringList expected = kBuiltIn + QStringList{green, blue};
    EXPECT_EQ(section->photoMontageItems(), expected);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(chosen->size(), 3) << "the canvas keeps its backdrop";
    // Blue moved down from 17 when red left the list, and the selection has to move with it.
    EXPECT_EQ(section->photomontageSelectedIndex(), 16);
    ASSERT_EQ(section->cells().size(), 18);
    // Covers the add cell as well, so exactly one cell is selected.
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(cell(i)->isSelected(), i == 16) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenBackdropTest,
    ::testing::Values(BrokenCase{"deleted", [](const QString& path) { QFile::remove(path); }},
                      BrokenCase{"unreadable",
                                 [](const QString& path) {
                                     QFile file(path);
                                     // WriteOnly empties the file first. The path still exists, so
                                     // this case fails in decoding and not in finding the file.
                                     ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                                     file.write("not an image");
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

} // namespace tessivo
