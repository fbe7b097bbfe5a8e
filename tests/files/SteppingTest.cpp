/*
 * Steps through the photos of a folder with the filmstrip's buttons, the page keys and thumbnails,
 * and checks which photo is on screen, which is current and which are held decoded ahead. A test
 * brings up a starting photo with show(), which also empties the records of opened photos and
 * alerts, then takes a step and waits for its result. Photos open asynchronously, so the tests
 * look both at the moment right after a step and at the state once the photo has arrived. Broken
 * files, unsaved work, dialogs and newer requests are put in the way of a step.
 */
#include "AppControllerFixture.h"

#include "DialogDriver.h"
#include "EditorWindow.h"
#include "Filmstrip.h"
#include "FolderPhotos.h"
#include "MainMenu.h"
#include "NeighbourPhotoCache.h"
#include "PhotoStepping.h"
#include "StepPreviewCard.h"
#include "Translations.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

namespace tessivo {

namespace {

// An upper bound for each wait; a wait returns as soon as its condition holds.
constexpr int kTimeoutMs = 15000;

// A folder of four photos, a to d; the editing window shows one of them.
class SteppingTest : public AppControllerTest {
protected:
    SteppingTest() {
        for (const char* name : {"trip/a.png", "trip/b.png", "trip/c.png", "trip/d.png"})
            photos << writePhoto(QLatin1String(name), {12, 8});
    }
    // Opens `photo` and waits until the filmstrip has marked it.
    void show(const QString& photo) {
        // An open is complete for these tests only when the file has opened, the filmstrip has
        // marked it and the window names it as its path. A step taken earlier could start from the
        // photo before.
        menu->openImage(photo);
        ASSERT_TRUE(waitForOpen(QUrl::fromLocalFile(photo)));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return strip() && strip()->didSelectImage() && window()->currentPath() == photo;
            },
            kTimeoutMs));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        // Late events are let through before the lists are cleared, so that afterwards they hold
        // only what the test's own step caused.
        QCoreApplication::processEvents();
        opened.clear();
        alerts.clear();
    }
    EditorWindow* window() const { return menu->editorWindow(); }
    // Null while no editing window is up, for example after Home; the wait in show() relies on
    // that.
    Filmstrip* strip() const { return window() ? window()->filmstrip() : nullptr; }
    QPoint centreInWindow(QWidget* target) const {
        const QPoint point = target->mapTo(window(), target->rect().center());
        // The widget found at the point must be the target itself, or something lies over it and
        // the click would go elsewhere.
        EXPECT_EQ(window()->childAt(point), target);
        return point;
    }
    // A click where the user would click: the window finds the button under the point.
    void click(QToolButton* button) {
        QTest::mouseClick(window()->windowHandle(), Qt::LeftButton, {}, centreInWindow(button));
    }
    // A key as the user presses it: to the widget with the keyboard focus.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        // Without a focused widget the key goes to the window itself. The window is activated
        // first, as focusWidget() finds nothing while no window of the application is active.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window(), key, modifiers);
    }
    void clickThumbnail(int row) {
        QListView* view = strip()->collectionView();
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        // A thumbnail scrolled out of view cannot be clicked, so this stops the test rather than
        // letting the click miss.
        ASSERT_TRUE(view->viewport()->rect().contains(cell.center()));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Gives -1 both for no selection and for several rows, so a comparison with a real row also
    // proves that nothing else is marked.
    int highlightedRow() const {
        const QModelIndexList selected =
            strip()->collectionView()->selectionModel()->selectedIndexes();
        return selected.size() == 1 ? selected[0].row() : -1;
    }
    bool waitForShown(const QString& photo) {
        return waitForOpen(QUrl::fromLocalFile(photo)) &&
               QTest::qWaitFor([&] { return window()->currentPath() == photo; }, kTimeoutMs);
    }

    QStringList photos;
};

} // namespace

TEST_F(SteppingTest, AStepToTheEndOfTheFolderTurnsThatWayOff) {
    // From c to d the next button goes off, from b to a the previous one does, and from b to c
    // both stay on.
    const struct {
        int from;
        bool next;
        int to;
    } cases[] = {{2, true, 3}, {1, false, 0}, {1, true, 2}};
    for (const auto& c : cases) {
        // Names the step in a failure message: 2 to 3 reads as 23, 1 to 0 as 10.
        SCOPED_TRACE(c.from * 10 + c.to);
        show(photos[c.from]);
        ASSERT_TRUE(strip()->nextImageButton()->isEnabled());
        ASSERT_TRUE(strip()->previousImageButton()->isEnabled());

        click(c.next ? strip()->nextImageButton() : strip()->previousImageButton());
        // At once, not only when the filmstrip marks the new photo.
        EXPECT_EQ(strip()->nextImageButton()->isEnabled(), c.to != 3);
        EXPECT_EQ(strip()->previousImageButton()->isEnabled(), c.to != 0);

        ASSERT_TRUE(waitForShown(photos[c.to]));
        // Exactly one photo was opened, since show() emptied the list before the click.
        EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(photos[c.to])});
        ASSERT_TRUE(QTest::qWaitFor([&] { return strip()->didSelectImage(); }, kTimeoutMs));
        QCoreApplication::processEvents();
        // Checked again once the filmstrip has marked the photo, because its own update must not
        // turn a button back on.
        EXPECT_EQ(strip()->nextImageButton()->isEnabled(), c.to != 3);
        EXPECT_EQ(strip()->previousImageButton()->isEnabled(), c.to != 0);
    }
}

// A second step taken before the first photo shows goes on from that photo;
// the current photo is the one on screen until the next one shows.
TEST_F(SteppingTest, AQuickSecondStepGoesOnFromThePhotoOnItsWay) {
    show(photos[0]);
    pressKey(Qt::Key_PageDown);
    // The key press only starts the step; the photo opens later.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(menu->currentURL(), QUrl::fromLocalFile(photos[0]));
    // Counted from a on screen this step would end at b again. Counted from b on its way it ends
    // at c, and b is never opened.
    pressKey(Qt::Key_PageDown);
    ASSERT_TRUE(waitForShown(photos[2]));
    EXPECT_FALSE(opened.contains(QUrl::fromLocalFile(photos[1])));
}

// A file of the folder that does not decode, reached by a page key or a click
// on its thumbnail: the photo on screen stays the current one in every respect.
TEST_F(SteppingTest, AStepOntoAFileThatDoesNotOpenChangesNothing) {
    // Overwritten before the folder is first shown, so the app cannot already hold a good copy of
    // c.
    QFile broken(photos[2]);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a photo at all");
    broken.close();
    const QUrl brokenURL = QUrl::fromLocalFile(photos[2]);
    const struct {
        const char* how;
        std::function<void()> step;
    } cases[] = {
        {"page down", [&] { pressKey(Qt::Key_PageDown); }},
        {"thumbnail", [&] { clickThumbnail(2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        show(photos[1]);
        const QString title = window()->windowTitle();
        ASSERT_TRUE(title.contains(QStringLiteral("b.png")));
        // show() does not empty this list, and in the second round the failure from the first
        // would end the wait below at once.
        openFailed.clear();

        c.step();

        ASSERT_TRUE(QTest::qWaitFor([&] { return openFailed.contains(brokenURL); }, kTimeoutMs));
        ASSERT_EQ(alerts.size(), 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(window()->windowTitle(), title);
        EXPECT_EQ(window()->currentPath(), photos[1]);
        EXPECT_EQ(menu->currentURL(), QUrl::fromLocalFile(photos[1]));
        // The click on the thumbnail marked row 2 itself, so the mark has to come back to row 1
        // without a new photo opening.
        ASSERT_TRUE(QTest::qWaitFor([&] { return highlightedRow() == 1; }, kTimeoutMs));
        EXPECT_TRUE(strip()->previousImageButton()->isEnabled());
        EXPECT_TRUE(strip()->nextImageButton()->isEnabled());
        // The neighbours must still be those of b: a is held decoded, ready for a step back.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return menu->neighbourPhotos().holds(QUrl::fromLocalFile(photos[0])); },
            kTimeoutMs));
        saveRequests.clear();
        // The proposed name shows which photo a save would take: it must be b, not the file that
        // failed.
        pressKey(Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(saveRequests.size(), 1);
        EXPECT_EQ(saveRequests[0].proposedName, QStringLiteral("b_Tessivo"));

        // The next step starts from the photo on screen.
        pressKey(Qt::Key_PageUp);
        ASSERT_TRUE(waitForShown(photos[0]));
    }
}

// The user closes a warning or the Save panel with a key and goes on with
// keys: no click is needed to give the editing window the keyboard back.
TEST_F(SteppingTest, AfterADialogClosedWithAKeyTheWindowTakesKeysAgain) {
    QFile broken(photos[2]);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a photo at all");
    broken.close();
    show(photos[1]);
    // Real dialogs, closed as the user closes them.
    Alert::setAnswerProvider({});
    FilePanels::setSaveResponder({});
    auto escape = [](QDialog* dialog) { QTest::keyClick(focusedIn(dialog), Qt::Key_Escape); };
    // Unlike pressKey() this does not activate the window. It waits for the focus to come back by
    // itself, which is the very thing under test.
    auto keyToFocus = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QWidget* focus = QApplication::focusWidget();
                return focus && focus->window() == window();
            },
            kTimeoutMs));
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };

    // Set up before the key that brings up the warning, so that it is ready when the dialog
    // appears.
    DialogDriver warning([](QDialog* d) { return qobject_cast<QMessageBox*>(d) != nullptr; },
                         escape);
    pressKey(Qt::Key_PageDown);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openFailed.contains(QUrl::fromLocalFile(photos[2])); },
                                kTimeoutMs));
    ASSERT_TRUE(warning.actClosedTheDialog());

    DialogDriver savePanel([](QDialog* d) { return qobject_cast<QFileDialog*>(d) != nullptr; },
                           escape);
    // Sent only once the focus is back in the editing window; had the warning kept the keyboard,
    // the wait would run out here.
    keyToFocus(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(savePanel.actClosedTheDialog());

    keyToFocus(Qt::Key_PageUp);
    ASSERT_TRUE(waitForShown(photos[0]));
}

TEST_F(SteppingTest, TheSaveQuestionDecidesWhetherAStepGoesOn) {
    const QString written = path(QStringLiteral("a_Tessivo.png"));
    // Only Cancel stops the step. Discard goes on without a save panel, and Save goes on whether
    // the panel gives a file or is cancelled.
    const struct {
        const char* answer;
        int button;
        QString saveAs;
        bool opens;
        int savePanels;
    } cases[] = {
        {"Cancel", Alert::ThirdButton, {}, false, 0},
        {"Discard", Alert::SecondButton, {}, true, 0},
        {"Save, panel cancelled", Alert::FirstButton, {}, true, 1},
        {"Save, file written", Alert::FirstButton, written, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        show(photos[0]);
        makeUnsavedChange();
        alertAnswer = c.button;
        // An empty URL plays the user who cancels the save panel.
        saveAnswer = c.saveAs.isEmpty() ? QUrl() : QUrl::fromLocalFile(c.saveAs);
        saveRequests.clear();

        click(strip()->nextImageButton());

        EXPECT_TRUE(wasAsked("SaveAnyChanges_Message"));
        if (c.opens) {
            ASSERT_TRUE(waitForShown(photos[1]));
            // The step waited for the file: it is complete when the next photo shows.
            if (!c.saveAs.isEmpty()) {
                // Read the moment the next photo shows: an image that loads proves that the file
                // was finished by then.
                EXPECT_FALSE(QImage(c.saveAs).isNull());
            }
        } else {
            // An open started in spite of Cancel would get its chance to show here.
            QCoreApplication::processEvents();
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_EQ(window()->currentPath(), photos[0]);
            EXPECT_EQ(menu->currentURL(), QUrl::fromLocalFile(photos[0]));
        }
        EXPECT_EQ(saveRequests.size(), c.savePanels);
        EXPECT_EQ(alerts.size(), 1);
        // After Cancel the change is still there, and the next round's show() raises the question
        // again. Discard lets that open through, where Cancel would block it.
        alertAnswer = Alert::SecondButton;
    }
}

TEST_F(SteppingTest, PageKeysStepLikeTheButtonsAndALonePhotoHasNowhereToGo) {
    show(photos[1]);
    // These keys go straight to the window instead of the focused widget, so stepping must work at
    // the level of the window too.
    QTest::keyClick(window(), Qt::Key_PageDown);
    ASSERT_TRUE(waitForShown(photos[2]));
    QTest::keyClick(window(), Qt::Key_PageUp);
    ASSERT_TRUE(waitForShown(photos[1]));

    const QString lone = writePhoto(QStringLiteral("alone/only.png"), {12, 8});
    show(lone);
    // Worked out anew on the spot, so the checks below do not depend on when the window would do
    // it.
    window()->stepping()->updateButtons();
    EXPECT_FALSE(strip()->nextImageButton()->isEnabled());
    EXPECT_FALSE(strip()->previousImageButton()->isEnabled());
    // With both ways turned off the keys must do nothing either, not wrap round or open the same
    // photo again.
    QTest::keyClick(window(), Qt::Key_PageDown);
    QTest::keyClick(window(), Qt::Key_PageUp);
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(window()->currentPath(), lone);
}

TEST_F(SteppingTest, ThePointerOnAnImageButtonShowsWhatItWouldOpen) {
    show(photos[1]);
    StepPreviewCard* card = window()->stepping()->card();
    // The starting photo b has a neighbour on each side, so both buttons are on and each must name
    // its own photo: c for next, a for previous.
    const struct {
        QToolButton* button;
        const char* title;
        QString photo;
    } cases[] = {{strip()->nextImageButton(), "Command_NextImageText", photos[2]},
                 {strip()->previousImageButton(), "Command_PreviousImageText", photos[0]}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QTest::mouseMove(window()->windowHandle(), centreInWindow(c.button));
        ASSERT_TRUE(QTest::qWaitFor([&] { return card->isVisible(); }, kTimeoutMs));
        EXPECT_EQ(card->title(), qtTrId(c.title));
        EXPECT_EQ(card->url(), QUrl::fromLocalFile(c.photo));
        // The title and URL are checked as soon as the card shows, while the thumbnail may come
        // later and is waited for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return card->hasThumbnail(); }, kTimeoutMs));
        // Over the canvas, clear of the filmstrip.
        EXPECT_LT(card->mapTo(window(), card->rect().bottomLeft()).y(),
                  strip()->mapTo(window(), QPoint(0, 0)).y());

        // Moving onto the thumbnails leaves the button without leaving the window. The card has to
        // be gone before the next round, or its wait for a visible card would be met by the old
        // one.
        QWidget* away = strip()->collectionView();
        QTest::mouseMove(window()->windowHandle(), away->mapTo(window(), away->rect().center()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !card->isVisible(); }, kTimeoutMs));
    }
}

TEST_F(SteppingTest, AStepToAPhotoDecodedAheadShowsItUnlessItsFileChangedSince) {
    const QSize size(16, 12);
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("shots"))));
    auto writeBitmap = [&](const QString& name, const QColor& colour) {
        QImage photo(size, QImage::Format_RGB32);
        photo.fill(colour);
        // Bitmaps of one size have one byte count, whatever their colour.
        EXPECT_TRUE(photo.save(path(name), "BMP"));
        return path(name);
    };
    const QColor before(200, 30, 30);
    const QColor after(30, 30, 200);
    const struct {
        // A held photo counts as current while the file's size and time are unchanged. The first
        // case alters only the colour and still gets the red photo; in the second the later time
        // forces a new decode, which gives blue.
        const char* change;
        bool keepsTime;
        QColor shown;
    } cases[] = {{"same size and time: the photo held", true, before},
                 {"newer file: decoded afresh", false, after}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const QString first = writeBitmap(QStringLiteral("shots/1.bmp"), Qt::gray);
        const QString second = writeBitmap(QStringLiteral("shots/2.bmp"), before);
        show(first);
        const QUrl secondURL = QUrl::fromLocalFile(second);
        // The red photo must be held before the file is overwritten, or the decode ahead could
        // read the blue one.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return menu->neighbourPhotos().holds(secondURL); }, kTimeoutMs));
        // Noted before the overwrite, which gives the file a new time.
        const QDateTime written = QFileInfo(second).lastModified();

        writeBitmap(QStringLiteral("shots/2.bmp"), after);
        QFile file(second);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Set after the new content is written, since writing would change the time again. Two
        // seconds keep the files apart even where file times are coarse.
        ASSERT_TRUE(file.setFileTime(c.keepsTime ? written : written.addSecs(2),
                                     QFileDevice::FileModificationTime));
        file.close();
        click(strip()->nextImageButton());

        ASSERT_TRUE(waitForShown(second));
        // Each bitmap has a single colour, so one pixel tells which content was shown.
        EXPECT_EQ(document.originalImage().pixelColor(3, 3), c.shown);
    }
}

// A photo decoded ahead still comes a turn later, as a decode would: a newer
// request within that turn, for another photo or for home, drops it.
TEST_F(SteppingTest, ANewerRequestDropsAPhotoDecodedAheadStillOnItsWay) {
    // Lies in another folder, so it is no neighbour of the photos stepped through.
    const QString elsewhere = writePhoto(QStringLiteral("elsewhere/x.png"), {10, 6});
    const QUrl aheadURL = QUrl::fromLocalFile(photos[1]);
    for (const bool home : {false, true}) {
        SCOPED_TRACE(home ? "home" : "another photo");
        show(photos[0]);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return menu->neighbourPhotos().holds(aheadURL); }, kTimeoutMs));

        // The photo is already decoded, yet it comes only with a later turn of the event loop. The
        // next request follows at once in the same turn, so it always arrives first.
        menu->openImage(photos[1]);
        if (home) {
            menu->mainMenu().homeAction()->trigger();
        } else {
            menu->openImage(elsewhere);
            ASSERT_TRUE(waitForShown(elsewhere));
        }
        // Gives the dropped photo the turn in which it would have come, so that its absence below
        // means something.
        QCoreApplication::processEvents();

        EXPECT_FALSE(opened.contains(aheadURL));
        // After Home the editing window must stay closed: a late photo would bring it back.
        EXPECT_EQ(editingWindowShown(), !home);
    }
}

} // namespace tessivo
