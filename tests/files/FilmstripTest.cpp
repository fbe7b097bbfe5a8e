/*
 * Drives the filmstrip through a whole application controller: a test writes small photos into a
 * temporary folder, opens one, then clicks or changes files and reads back the highlight, buttons,
 * rows and message. Listing, previews and folder watching finish later on the event loop, so such
 * results are polled with qWaitFor, which keeps events running, while effects due at once are read
 * straight after the click. The helpers ask the controller for its current window on every call,
 * so they stay valid when restart() replaces it. Answers for alerts and the open panel have to be
 * set before the click that needs them.
 */
#include "AppControllerFixture.h"

#include "EditorWindow.h"
#include "Filmstrip.h"
#include "FilmstripItemDelegate.h"
#include "FilmstripModel.h"
#include "FolderPhoto.h"
#include "FolderPhotos.h"
#include "PathBar.h"
#include "Settings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QSaveFile>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

namespace tessivo {

namespace {

// The limit for one wait. A wait ends as soon as its condition holds, so a large value costs time
// only when a test fails.
constexpr int kTimeoutMs = 15000;

// The helpers that use ASSERT return void, as the macro requires. A failure there leaves only the
// helper, and the calling test runs on.
class FilmstripTest : public AppControllerTest {
protected:
    // Opens the photo as the home hub does and waits until the strip shows
    // its folder with the photo highlighted.
    void openFromHub(const QString& photo) {
        const QUrl url = QUrl::fromLocalFile(photo);
        menu->openImage(photo);
        ASSERT_TRUE(waitForOpen(url));
        // The highlight is compared by full path and comes only after the folder is listed. The
        // panel is tested first because there may be no editor window yet.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return panel() && panel()->didSelectImage() && highlighted() == photo; },
            kTimeoutMs));
    }
    // Null while there is no editor window. The other helpers dereference it unchecked, so a test
    // that polls before the first open must check it first.
    Filmstrip* panel() const {
        return menu->editorWindow() ? menu->editorWindow()->filmstrip() : nullptr;
    }
    QListView* strip() const { return panel()->collectionView(); }
    // The path of the highlighted thumbnail, or empty.
    QString highlighted() const {
        // Anything but exactly one selected row counts as no highlight, so a stray second
        // selection fails a comparison with a path.
        const QModelIndexList selected = strip()->selectionModel()->selectedIndexes();
        if (selected.size() != 1 || !panel()->folderPhotos())
            return {};
        // The selected row is used directly as an index into the folder's files, which relies on
        // the model and that list having the same order.
        return panel()->folderPhotos()->imageFiles().at(selected[0].row())->url().toLocalFile();
    }
    QString shownFolder() const { return panel()->currentURL().toLocalFile(); }
    void click(QAbstractButton* button) {
        // A disabled button ignores the click, and the test would then fail somewhere later.
        // Checking here names the button by its tooltip.
        ASSERT_TRUE(button->isEnabled()) << qPrintable(button->toolTip());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void clickThumbnail(int row) {
        // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
        // view. A cell scrolled out of sight would be missed, hence the check on its centre.
        const QRect cell = strip()->visualRect(strip()->model()->index(row, 0));
        ASSERT_TRUE(strip()->viewport()->rect().contains(cell.center()));
        QTest::mouseClick(strip()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QStringList favouritesListed() const {
        // Kept in the chooser's own order, so that a comparison also checks the order of the
        // folders.
        QStringList items;
        for (int i = 0; i < panel()->favoritesChooser()->count(); ++i)
            items << panel()->favoritesChooser()->itemText(i);
        return items;
    }
    // The application as after a restart: same settings, new windows.
    void restart() {
        // The old controller goes first. Assigning over it would build the new one while the old
        // one and its windows were still alive.
        menu.reset();
        menu = std::make_unique<AppController>(document, runner);
        // The connections to the old controller ended with it. Without new ones, opened and
        // openFailed would stay silent after a restart.
        QObject::connect(menu.get(), &AppController::imageOpened,
                         [this](const QUrl& url) { opened.append(url); });
        QObject::connect(menu.get(), &AppController::imageOpenFailed,
                         [this](const QUrl& url) { openFailed.append(url); });
        menu->showHomeWindow();
    }
};

} // namespace

TEST_F(FilmstripTest, OpeningFromTheHubHighlightsThePhotoAndEnablesItsNeighbours) {
    for (const char* name : {"trip/a.png", "trip/b.png", "trip/c.png", "single/only.png"})
        writePhoto(QLatin1String(name), {12, 8});
    // Each button follows the photo's place in its folder: the first of three has only a next, the
    // last only a previous, a lone photo neither.
    const struct {
        const char* photo;
        bool previous;
        bool next;
    } cases[] = {
        {"trip/a.png", false, true},
        {"trip/b.png", true, true},
        {"trip/c.png", true, false},
        {"single/only.png", false, false},
    };
    // One controller serves all the cases, so they also cover moving within a folder, from a to b
    // to c, and then to another folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photo);
        openFromHub(path(QLatin1String(c.photo)));
        EXPECT_EQ(shownFolder(), QFileInfo(path(QLatin1String(c.photo))).absolutePath());
        EXPECT_EQ(panel()->previousImageButton()->isEnabled(), c.previous);
        EXPECT_EQ(panel()->nextImageButton()->isEnabled(), c.next);
    }
}

TEST_F(FilmstripTest, AThumbnailFarDownTheFolderIsScrolledToTheMiddle) {
    // Numbers are padded to two digits, p00 to p59, so that name order is number order and p50
    // lands in row 50.
    for (int i = 0; i < 60; ++i)
        writePhoto(QStringLiteral("many/p%1.png").arg(i, 2, 10, QLatin1Char('0')), {12, 8});
    const QString photo = path(QStringLiteral("many/p50.png"));

    openFromHub(photo);

    const QModelIndex index = strip()->model()->index(50, 0);
    // Centred, not merely inside the strip's edge.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Both centres are in viewport coordinates and may differ by less than one cell's
            // width. The cell's rectangle is read again at each poll because scrolling moves it.
            return std::abs(strip()->visualRect(index).center().x() -
                            strip()->viewport()->rect().center().x()) <
                   strip()->visualRect(index).width();
        },
        kTimeoutMs));
}

TEST_F(FilmstripTest, TheSaveQuestionDecidesWhetherAChosenThumbnailOpens) {
    const QString a = writePhoto(QStringLiteral("trip/a.png"), {12, 8});
    const QString b = writePhoto(QStringLiteral("trip/b.png"), {12, 8});
    // An empty path in the last column means that nothing opens and the edited photo stays.
    const struct {
        const char* answer;
        int button;
        QString opens;
    } cases[] = {
        {"Cancel", Alert::ThirdButton, QString()},
        {"Discard", Alert::SecondButton, b},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        openFromHub(a);
        makeUnsavedChange();
        // Cleared after the setup and before the click, so the counts at the end cover only what
        // the click caused.
        alerts.clear();
        opened.clear();
        alertAnswer = c.button;

        // Row 1 is b.png, the second of the two names.
        clickThumbnail(1);

        ASSERT_TRUE(
            QTest::qWaitFor([&] { return wasAsked("SaveAnyChanges_Message"); }, kTimeoutMs));
        if (c.opens.isEmpty()) {
            // After Cancel the highlight has to be back on the photo still being edited, not on
            // the thumbnail that was clicked.
            ASSERT_TRUE(QTest::qWaitFor([&] { return highlighted() == a; }, kTimeoutMs));
            EXPECT_EQ(menu->currentURL(), QUrl::fromLocalFile(a));
        } else {
            ASSERT_TRUE(waitForOpen(QUrl::fromLocalFile(c.opens)));
            ASSERT_TRUE(QTest::qWaitFor([&] { return highlighted() == c.opens; }, kTimeoutMs));
        }
        // Cancel opens nothing and Discard opens exactly one photo. In both cases the question is
        // asked once, not again for the same click.
        EXPECT_EQ(opened.size(), c.opens.isEmpty() ? 0 : 1);
        EXPECT_EQ(alerts.size(), 1);
    }
}

TEST_F(FilmstripTest, StarredFoldersSurviveARestartInTheirOrder) {
    const QString a = writePhoto(QStringLiteral("a/1.png"), {12, 8});
    const QString b = writePhoto(QStringLiteral("b/1.png"), {12, 8});
    const QString c = writePhoto(QStringLiteral("c/1.png"), {12, 8});
    const QString folderA = QFileInfo(a).absolutePath();
    const QString folderB = QFileInfo(b).absolutePath();
    openFromHub(a);

    // The button is a toggle: the first click stars the folder, the second takes the star back and
    // leaves the list empty, which also disables the chooser.
    click(panel()->favoritesButton());
    EXPECT_TRUE(panel()->isFavoriteStarFilled());
    click(panel()->favoritesButton());
    EXPECT_FALSE(panel()->isFavoriteStarFilled());
    EXPECT_TRUE(favouritesListed().isEmpty());
    EXPECT_FALSE(panel()->favoritesChooser()->isEnabled());

    // The third click leaves folder a starred, so that it comes before b in the list.
    click(panel()->favoritesButton());
    openFromHub(b);
    // The star tells about the folder shown, not about the list: a is a favourite by now, but b is
    // not yet.
    EXPECT_FALSE(panel()->isFavoriteStarFilled());
    click(panel()->favoritesButton());
    restart();
    // Opens a folder that was never starred, so the list can be seen restored while the star stays
    // empty.
    openFromHub(c);

    EXPECT_EQ(favouritesListed(), QStringList({folderA, folderB}));
    EXPECT_FALSE(panel()->isFavoriteStarFilled());
    EXPECT_TRUE(panel()->favoritesChooser()->isEnabled());
    // The restored entry also has to match the folder when it is shown again, which fills the star
    // without a click.
    openFromHub(b);
    EXPECT_TRUE(panel()->isFavoriteStarFilled());
}

TEST_F(FilmstripTest, AStoredFavouritesValueThatIsNotAListOfFoldersCountsAsNone) {
    const QString a = writePhoto(QStringLiteral("a/1.png"), {12, 8});
    // Two kinds of wrong value: a plain string where a list belongs, and a list whose one element
    // is a map instead of a folder.
    for (const QVariant& corrupt :
         {QVariant(QStringLiteral("not a list")), QVariant(QVariantList{QVariantMap{{"x", 1}}})}) {
        // Written before restart(), so that the new controller starts with it. In the second round
        // it replaces whatever the first round's star left in the settings.
        settings.setValue(QStringLiteral("favorite_folders"), corrupt);
        restart();
        openFromHub(a);
        EXPECT_TRUE(favouritesListed().isEmpty());
        EXPECT_FALSE(panel()->favoritesChooser()->isEnabled());
        // The bad value must not block later use: starring works and gives a list with just this
        // folder.
        click(panel()->favoritesButton());
        EXPECT_EQ(favouritesListed(), QStringList({QFileInfo(a).absolutePath()}));
    }
}

TEST_F(FilmstripTest, SamplesModeTurnsOffTheFolderControls) {
    const QString a = writePhoto(QStringLiteral("a/1.png"), {12, 8});
    const QString b = writePhoto(QStringLiteral("b/1.png"), {12, 8});
    openFromHub(a);
    // One favourite has to exist, because an empty list disables the chooser as well and would
    // hide the effect of leaving samples mode.
    click(panel()->favoritesButton());
    // The mode is turned on first and off again afterwards, so the second round shows that the
    // controls come back.
    for (const bool samples : {true, false}) {
        SCOPED_TRACE(samples);
        if (samples)
            menu->samples().enable();
        else
            menu->samples().disable();
        // Each round goes to the folder not shown at the time, b and then a, so the controls are
        // read after a real change of folder.
        panel()->openPath(QUrl::fromLocalFile(QFileInfo(samples ? b : a).absolutePath()));
        EXPECT_EQ(panel()->favoritesButton()->isEnabled(), !samples);
        EXPECT_EQ(panel()->favoritesChooser()->isEnabled(), !samples);
        EXPECT_EQ(panel()->pathBar()->isEnabled(), !samples);
    }
}

TEST_F(FilmstripTest, UpBackAndForwardWalkTheFolders) {
    const QString photo = writePhoto(QStringLiteral("root/sub/x.png"), {12, 8});
    writePhoto(QStringLiteral("root/y.png"), {12, 8});
    const QString sub = QFileInfo(photo).absolutePath();
    const QString root = QFileInfo(sub).absolutePath();
    openFromHub(photo);
    // Opening the photo leaves no folder to go back to. Only going up creates one.
    EXPECT_FALSE(panel()->previousFolderButton()->isEnabled());

    click(panel()->goUpFolderButton());
    EXPECT_EQ(shownFolder(), root);
    // The window learns of it at once: the edited photo is not in this folder.
    EXPECT_FALSE(panel()->nextImageButton()->isEnabled());
    // The file list and the model's rows are awaited together. Just y.png counts: the photo inside
    // sub is not listed for its parent.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return panel()->folderPhotos()->imageFiles().size() == 1 &&
                   strip()->model()->rowCount() == 1;
        },
        kTimeoutMs));
    EXPECT_EQ(panel()->folderPhotos()->imageFiles().at(0)->filename(), QStringLiteral("y.png"));
    EXPECT_FALSE(panel()->didSelectImage());

    click(panel()->previousFolderButton());
    EXPECT_EQ(shownFolder(), sub);
    // Back in its own folder, the edited photo is highlighted again without being reopened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return highlighted() == photo; }, kTimeoutMs));

    click(panel()->nextFolderButton());
    EXPECT_EQ(shownFolder(), root);
}

TEST_F(FilmstripTest, AFolderThatVanishesLeavesAnEmptyStripAndSaysSo) {
    const QString photo = writePhoto(QStringLiteral("gone/x.png"), {12, 8});
    openFromHub(photo);

    // The folder is deleted on disk and the panel is not told, so it has to notice by itself.
    ASSERT_TRUE(QDir(QFileInfo(photo).absolutePath()).removeRecursively());

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Both are required at the same moment: no thumbnails left behind, and a message in
            // their place.
            return strip()->model()->rowCount() == 0 && panel()->folderMessageLabel()->isVisible();
        },
        kTimeoutMs));
    EXPECT_FALSE(panel()->folderMessageLabel()->text().isEmpty());
}

TEST_F(FilmstripTest, AFileAddedWhileTheFolderIsShownTakesItsPlaceByName) {
    writePhoto(QStringLiteral("trip/b.png"), {12, 8});
    const QString d = writePhoto(QStringLiteral("trip/d.png"), {12, 8});
    // Opens the last photo by name, so that after the additions it still has no next but does have
    // a previous.
    openFromHub(d);

    writePhoto(QStringLiteral("trip/a.png"), {12, 8});
    writePhoto(QStringLiteral("trip/c.png"), {12, 8});

    ASSERT_TRUE(QTest::qWaitFor([&] { return strip()->model()->rowCount() == 4; }, kTimeoutMs));
    QStringList shown;
    for (int row = 0; row < 4; ++row)
        shown << strip()->model()->index(row, 0).data().toString();
    // The files written last, a and c, sort in between the others instead of being appended.
    EXPECT_EQ(shown, QStringList({"a.png", "b.png", "c.png", "d.png"}));
    // The highlight follows the photo and not its row number: d.png was in row 1 and is now in row
    // 3.
    ASSERT_TRUE(QTest::qWaitFor([&] { return highlighted() == d; }, kTimeoutMs));
    EXPECT_FALSE(panel()->nextImageButton()->isEnabled());
    EXPECT_TRUE(panel()->previousImageButton()->isEnabled());
}

// Another folder's file of the same name is another photo.
TEST_F(FilmstripTest, AFileOfTheSameNameInAnotherFolderIsNotHighlighted) {
    const QString photo = writePhoto(QStringLiteral("root/sub/x.png"), {12, 8});
    writePhoto(QStringLiteral("root/x.png"), {12, 8});
    openFromHub(photo);

    click(panel()->goUpFolderButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip()->model()->rowCount() == 1; }, kTimeoutMs));
    // The re-mark that follows the rows comes on the next turn.
    QCoreApplication::processEvents();
    // Opening did not change, only the folder shown, so no row may be selected, although the names
    // are equal.
    EXPECT_EQ(highlighted(), QString());
    EXPECT_FALSE(panel()->didSelectImage());
    EXPECT_FALSE(panel()->nextImageButton()->isEnabled());
}

TEST_F(FilmstripTest, AFolderWithoutPhotosSaysSo) {
    const QString photo = writePhoto(QStringLiteral("root/sub/x.png"), {12, 8});
    openFromHub(photo);
    EXPECT_FALSE(panel()->folderMessageLabel()->isVisible());

    // The parent holds only the folder sub and no photo of its own, which is the case for the
    // message.
    click(panel()->goUpFolderButton());

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return panel()->folderMessageLabel()->isVisible(); }, kTimeoutMs));
    EXPECT_EQ(panel()->folderMessageLabel()->text(), qtTrId("Empty_Image_Folder_Warning"));
    // Going back to a folder with a photo has to take the message away again.
    click(panel()->previousFolderButton());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !panel()->folderMessageLabel()->isVisible(); }, kTimeoutMs));
}

// A file that does not decode shows a thumbnail that says so, not an empty
// cell that looks like one still loading.
TEST_F(FilmstripTest, AnUnreadableFileShowsThatItCannotBeRead) {
    const QString photo = writePhoto(QStringLiteral("trip/a.png"), {12, 8});
    QFile broken(path(QStringLiteral("trip/b.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The name gets the file into the strip, while its content makes decoding fail.
    broken.write("not a picture");
    broken.close();
    openFromHub(photo);
    const QModelIndex cell = strip()->model()->index(1, 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return cell.data(FilmstripModel::PreviewFailedRole).toBool(); }, kTimeoutMs));

    // The picture part of the cell, above its name, is not left empty.
    const QImage shown = strip()->viewport()->grab().toImage();
    // Leaves out an 8 pixel margin and the label strip below, so that the file's name is not
    // counted as drawing.
    const QRect picture =
        strip()->visualRect(cell).adjusted(8, 8, -8, -8 - FilmstripItemDelegate::kLabelHeight);
    // The corner of the picture area stands for the background, and every pixel that differs from
    // it counts as drawn.
    const QColor background = shown.pixelColor(picture.topLeft());
    int drawn = 0;
    for (int y = picture.top(); y <= picture.bottom(); ++y) {
        for (int x = picture.left(); x <= picture.right(); ++x)
            drawn += shown.pixelColor(x, y) != background;
    }
    // Asks for more than a few stray pixels without fixing what the drawing looks like.
    EXPECT_GT(drawn, 50);

    // Written again whole, as a copy that finished: its preview shows.
    QSaveFile whole(path(QStringLiteral("trip/b.png")));
    // QSaveFile writes to a temporary file and puts it in place on commit(), so the strip never
    // meets a half-written b.png under that name.
    ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
    QImage green(24, 16, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(&whole, "PNG"));
    ASSERT_TRUE(whole.commit());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !cell.data(Qt::DecorationRole).value<QImage>().isNull(); }, kTimeoutMs));
    // The failure mark has to go once the preview is there, or the cell would claim both.
    EXPECT_FALSE(cell.data(FilmstripModel::PreviewFailedRole).toBool());
}

// Browse opens its panel in the edited photo's folder, and the folder chosen
// is looked through in the background: the window goes on meanwhile.
TEST_F(FilmstripTest, BrowseStartsInThePhotosFolderAndListsTheChoiceInTheBackground) {
    const QString photo = writePhoto(QStringLiteral("trip/a.png"), {12, 8});
    writePhoto(QStringLiteral("other/b.png"), {12, 8});
    openFromHub(photo);
    // Moves the strip away from the photo's folder, so the check on the open panel can tell the
    // edited photo's folder from the one shown.
    click(panel()->goUpFolderButton());
    // Set before the click, because the answer is needed while the click is handled.
    openAnswer = QUrl::fromLocalFile(path(QStringLiteral("other")));

    click(panel()->browseButton());

    EXPECT_EQ(QDir(openPanelFolder), QFileInfo(photo).absoluteDir());
    // Read straight after the click, with no wait: the strip still shows the parent folder it went
    // up to.
    EXPECT_EQ(shownFolder(), folder.path()) << "not until the folder is listed";
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownFolder() == path(QStringLiteral("other")); },
                                kTimeoutMs));
}

// A scroll to the photo opened from the hub that is still waiting for the
// listing is dropped once the user goes to another folder: coming back later
// leaves the strip where it is.
TEST_F(FilmstripTest, AScrollStillWaitingIsDroppedWhenTheFolderChanges) {
    for (int i = 0; i < 60; ++i)
        writePhoto(QStringLiteral("root/many/p%1.png").arg(i, 2, 10, QLatin1Char('0')), {12, 8});
    // Many more names, so that listing the folder takes a while.
    for (int i = 0; i < 4000; ++i)
        QFile(path(QStringLiteral("root/many/z%1.png").arg(i, 4, 10, QLatin1Char('0'))))
            .open(QIODevice::WriteOnly);
    const QString photo = path(QStringLiteral("root/many/p50.png"));
    const QString many = QFileInfo(photo).absolutePath();
    // Not openFromHub(), which waits for the highlight: by then the folder is listed and no scroll
    // would be left waiting.
    menu->openImage(photo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel() && shownFolder() == many; }, kTimeoutMs));
    // Rows already present mean the listing won the race, and the scroll may have been made. The
    // case can't be tested then, so it is skipped and not failed.
    if (strip()->model()->rowCount() != 0)
        GTEST_SKIP() << "the folder was listed before the test could change it";

    // Leaves and returns at once, without waiting in between, while the first listing may still be
    // running.
    click(panel()->goUpFolderButton());
    click(panel()->previousFolderButton());
    ASSERT_EQ(shownFolder(), many);
    // The photo is still highlighted on return. Only the scroll belonging to the first visit is
    // gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return highlighted() == photo; }, kTimeoutMs));
    // The rows came before the highlight: a scroll still waiting would have been made.
    EXPECT_EQ(strip()->horizontalScrollBar()->value(), 0);
}

} // namespace tessivo
