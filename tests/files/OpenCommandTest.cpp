/*
 * Drives the application through its real menu, hub and editing window, then checks the document,
 * the alerts, the settings and which window is showing. A test sets openAnswer as the open panel's
 * reply, calls openFromOutside, or emits the editing window's openRequested; the photo is then
 * decoded in the background pool and its result comes back through the event loop. That is why
 * tests wait before they look at the outcome, which opened and openFailed record by URL.
 * alertAnswer has to be set before the step that raises the question.
 */
#include "AppControllerFixture.h"

#include "BusyIndicator.h"
#include "Canvas.h"
#include "Document.h"
#include "EditorWindow.h"
#include "HomeWindow.h"
#include "LatestJob.h"
#include "MainMenu.h"
#include "TestImages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <functional>

namespace tessivo {

// The neighbours are chosen so that a wrong pick shows. With case ignored, a-notes.txt sorts
// before B.TIF but is no photo, 0-inside holds a photo one level too deep, and c.png sorts after
// B.TIF with or without regard to case. The 40 x 30 size then tells B.TIF from the 10 x 10 and 20
// x 20 photos.
TEST_F(AppControllerTest, AFolderOpensItsFirstTopLevelPhoto) {
    QFile notes(path(QStringLiteral("trip/a-notes.txt")));
    QDir().mkpath(path(QStringLiteral("trip")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    writePhoto(QStringLiteral("trip/0-inside/first.png"), {10, 10});
    const QString first = writePhoto(QStringLiteral("trip/B.TIF"), {40, 30}, "tiff");
    writePhoto(QStringLiteral("trip/c.png"), {20, 20});
    openAnswer = QUrl::fromLocalFile(path(QStringLiteral("trip")));

    menu->mainMenu().openAction()->trigger();

    EXPECT_EQ(openPanels, 1);
    // The lookup tells upper from lower case, so the panel has to be given both spellings; with
    // "tif" alone a file such as B.TIF could be missing from the panel.
    for (const char* type : {"jpg", "JPG", "tif", "TIFF", "webp", "WEBP"})
        EXPECT_TRUE(openPanelExtensions.contains(QLatin1String(type))) << type;
    EXPECT_FALSE(openPanelExtensions.contains(QStringLiteral("svg")));
    ASSERT_TRUE(waitForOpen(QUrl::fromLocalFile(first)));
    EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(first)}));
    EXPECT_EQ(menu->currentURL().toLocalFile(), first);
    EXPECT_EQ(menu->editorWindow()->currentPath(), first);
    EXPECT_TRUE(editingWindowShown());
    EXPECT_EQ(document.originalImage().size(), QSize(40, 30));
    EXPECT_TRUE(alerts.isEmpty());
}

// The filmstrip comes back to show the folder of a photo opened from it.
TEST_F(AppControllerTest, OpeningAPhotoShowsAHiddenFilmstrip) {
    openFromOutside(writePhoto(QStringLiteral("trip/beach.jpg"), {60, 40}));
    EditorWindow& window = *menu->editorWindow();
    window.hideFilmstrip();
    // isHidden() reads the widget's own hidden state, so neither check depends on whether its
    // parents are on screen. Without this one, the last check could pass on a filmstrip that had
    // never been hidden.
    ASSERT_TRUE(window.filmstripRegion()->isHidden());
    const QUrl pier = QUrl::fromLocalFile(writePhoto(QStringLiteral("trip/pier.jpg"), {30, 70}));
    openAnswer = pier;

    menu->mainMenu().openAction()->trigger();

    ASSERT_TRUE(waitForOpen(pier));
    EXPECT_FALSE(window.filmstripRegion()->isHidden());
}

// The photo lies two levels below the chosen folder, so a search that went into subfolders would
// find it and open the editing window instead of warning.
TEST_F(AppControllerTest, AFolderWithPhotosOnlyInSubfoldersWarns) {
    writePhoto(QStringLiteral("albums/2023/sea.jpg"), {10, 10});
    openAnswer = QUrl::fromLocalFile(path(QStringLiteral("albums")));

    menu->mainMenu().openAction()->trigger();

    // Waits for the alert rather than with waitForOpen, as this folder yields no photo URL to wait
    // for. The assertion also keeps alerts[0] below within range.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.isEmpty(); }, 10000));
    EXPECT_EQ(alerts[0].informativeKey, QStringLiteral("Empty_Image_Folder_Warning"));
    EXPECT_EQ(alerts[0].buttonKeys, QStringList({"OK"}));
    EXPECT_NE(menu->homeWindow(), nullptr);
    EXPECT_FALSE(editingWindowShown());
}

// Next to the photo being edited, else where the user last opened from, else
// in Pictures; never wherever the process happened to start.
TEST_F(AppControllerTest, TheOpenPanelStartsWhereTheUserWorks) {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // A fresh home may have no Pictures folder, so it is made here to give the fallback a folder
    // that exists.
    ASSERT_TRUE(QDir().mkpath(pictures));
    menu->mainMenu().openAction()->trigger();
    EXPECT_EQ(openPanelFolder, pictures);

    const QUrl beach = QUrl::fromLocalFile(writePhoto(QStringLiteral("trip/beach.jpg"), {60, 40}));
    openAnswer = beach;
    menu->mainMenu().openAction()->trigger();
    ASSERT_TRUE(waitForOpen(beach));
    // Opening from outside makes harbour the folder of the edited photo but leaves
    // last_open_folder at trip, where the panel was last used. The two sources now differ: the
    // panel has to start in harbour while editing, and in trip once Home has left no photo to go
    // by.
    openFromOutside(writePhoto(QStringLiteral("harbour/pier.jpg"), {30, 70}));
    // An empty URL acts as a cancelled panel, so the triggers that follow show where the panel
    // starts without opening anything or changing the remembered folder.
    openAnswer = QUrl();
    menu->mainMenu().openAction()->trigger();
    EXPECT_EQ(openPanelFolder, path(QStringLiteral("harbour")));

    menu->mainMenu().homeAction()->trigger();
    ASSERT_NE(menu->homeWindow(), nullptr);
    menu->mainMenu().openAction()->trigger();
    EXPECT_EQ(openPanelFolder, path(QStringLiteral("trip")));
    EXPECT_EQ(settings.value(QStringLiteral("last_open_folder")).toString(),
              path(QStringLiteral("trip")));
}

// The photo on screen stays, whatever the request, the window is not left
// busy, and the user hears why the file did not open.
TEST_F(AppControllerTest, AFileThatDoesNotOpenChangesNothingButSaysWhy) {
    const QString photo = writePhoto(QStringLiteral("beach.jpg"), {60, 40});
    QFile broken(path(QStringLiteral("broken.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a photo at all");
    broken.close();
    QFile huge(path(QStringLiteral("huge.jpg")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // A picture of 60000 x 60000 has 3.6 billion pixels, about 14.4 GB at four bytes each, which
    // is what the "too large" case below rests on.
    huge.write(TestImages::damagedJpeg({120, 80}, {60000, 60000}, 1.0));
    huge.close();
    openFromOutside(photo);
    // This copy shares its pixels with the document's image, and with them its cacheKey. The key
    // changes when the image is altered or replaced, even by an equal one decoded afresh, so
    // comparing keys proves the document was left alone without comparing pixels.
    const QImage before = document.originalImage();
    const QList<RecentPhoto> recent = menu->recentPhotos();
    const QVariant stored = settings.value(QStringLiteral("recent_images"));
    const BusyIndicator* busy = menu->editorWindow()->busyIndicator();

    // Each case pairs a file with a way in. broken.jpg appears twice because requests from outside
    // and requests from the editing window start at different points and both have to end in the
    // same alert.
    const struct {
        const char* name;
        QString file;
        std::function<void(const QUrl&)> open;
    } cases[] = {
        {"undecodable, from outside", broken.fileName(),
         [&](const QUrl& url) { menu->openNewImageWithURL(url); }},
        {"missing, from outside", path(QStringLiteral("gone.jpg")),
         [&](const QUrl& url) { menu->openNewImageWithURL(url); }},
        {"too large, from outside", huge.fileName(),
         [&](const QUrl& url) { menu->openNewImageWithURL(url); }},
        {"undecodable, stepping in the folder", broken.fileName(),
         [&](const QUrl& url) { emit menu->editorWindow()->openRequested(url); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QUrl url = QUrl::fromLocalFile(c.file);
        // The cases share one fixture, so results have to be cleared each time. Otherwise the
        // failure recorded for broken.jpg in the first case would already satisfy the checks of
        // the last one.
        alerts.clear();
        openFailed.clear();
        c.open(url);
        // The wait ends on failure as well as on success, so the two checks after it are what tell
        // the outcomes apart.
        ASSERT_TRUE(waitForOpen(url));
        EXPECT_TRUE(openFailed.contains(url));
        EXPECT_FALSE(opened.contains(url));
        EXPECT_EQ(document.originalImage().cacheKey(), before.cacheKey());
        EXPECT_TRUE(editingWindowShown());
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts[0].informativeKey, QStringLiteral("CannotOpenImage"));
        // The first argument is the bare file name and the second the reason. The reason's wording
        // differs from case to case, so it only has to be there.
        ASSERT_EQ(alerts[0].arguments.size(), 2);
        EXPECT_EQ(alerts[0].arguments[0], QFileInfo(c.file).fileName());
        EXPECT_FALSE(alerts[0].arguments[1].isEmpty());
        EXPECT_EQ(menu->recentPhotos().size(), recent.size());
        EXPECT_EQ(settings.value(QStringLiteral("recent_images")), stored);
        EXPECT_EQ(menu->editorWindow()->currentPath(), photo);
        // The indicator may stop a little after the outcome is recorded, so this waits instead of
        // looking once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !busy->isAnimating(); }, 10000));
        // Save names the photo still on screen, not the file that failed.
        saveRequests.clear();
        menu->saveImage();
        ASSERT_EQ(saveRequests.size(), 1);
        EXPECT_EQ(saveRequests[0].proposedName, QStringLiteral("beach_Tessivo"));
    }
}

// A photo this large takes a moment to decode; the window must not freeze meanwhile.
TEST_F(AppControllerTest, TheWindowKeepsRunningWhileALargePhotoDecodes) {
    // A small photo comes first because the editing window has to exist before its signal can be
    // emitted and its busy indicator watched.
    openFromOutside(writePhoto(QStringLiteral("beach.jpg"), {60, 40}));
    const QUrl large = QUrl::fromLocalFile(writePhoto(QStringLiteral("large.jpg"), {6000, 4000}));
    const BusyIndicator* busy = menu->editorWindow()->busyIndicator();
    // The first photo's indicator removal is still queued; let it pass.
    QCoreApplication::sendPostedEvents();
    int ticksWhileDecoding = 0;
    bool busyWhileDecoding = false;
    QTimer ticker;
    // An interval of zero fires whenever the event loop comes round, so the ticks show that the
    // loop is running. A decode on this thread would block the loop and leave the count at 0.
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Ticks after the photo has arrived say nothing about the decode, so they are not counted.
        if (opened.contains(large))
            return;
        ++ticksWhileDecoding;
        // Once seen, the busy state is kept, since the indicator need not be animating at every
        // tick.
        busyWhileDecoding = busyWhileDecoding || busy->isAnimating();
    });
    ticker.start();

    emit menu->editorWindow()->openRequested(large);

    // No events have been processed since the signal was emitted, so a photo already in opened
    // here would mean the decode had run inside the emit.
    EXPECT_FALSE(opened.contains(large)) << "the decode runs behind the event loop";
    ASSERT_TRUE(waitForOpen(large));
    EXPECT_TRUE(opened.contains(large));
    EXPECT_GT(ticksWhileDecoding, 0);
    EXPECT_TRUE(busyWhileDecoding);
    EXPECT_EQ(document.originalImage().size(), QSize(6000, 4000));
    EXPECT_EQ(menu->currentURL(), large);
}

// The first photo has 24 million pixels and the second 2100, so the second is expected to finish
// while the first is still decoding. The late result then has to be dropped silently: it may show
// up neither in opened nor in openFailed.
TEST_F(AppControllerTest, ANewerOpenReplacesOneStillDecoding) {
    const QUrl first = QUrl::fromLocalFile(writePhoto(QStringLiteral("large.jpg"), {6000, 4000}));
    const QUrl second = QUrl::fromLocalFile(writePhoto(QStringLiteral("pier.png"), {30, 70}));

    menu->openNewImageWithURL(first);
    menu->openNewImageWithURL(second);
    ASSERT_TRUE(waitForOpen(second));
    // Let the first decode finish and hand its result back.
    ASSERT_TRUE(backgroundPool().waitForDone(30000));
    // An idle pool only means the workers have returned. What they queued for this thread is
    // delivered here; without this step a late result could arrive after the checks and go
    // unnoticed.
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(opened, QList<QUrl>({second}));
    EXPECT_TRUE(openFailed.isEmpty());
    EXPECT_EQ(menu->currentURL(), second);
    EXPECT_EQ(document.originalImage().size(), QSize(30, 70));
    EXPECT_TRUE(editingWindowShown());
}

// Home while a photo decodes: the user has left, the photo must not pull them back.
TEST_F(AppControllerTest, GoingHomeDropsAnOpenStillDecoding) {
    openFromOutside(writePhoto(QStringLiteral("beach.jpg"), {60, 40}));
    const QUrl large = QUrl::fromLocalFile(writePhoto(QStringLiteral("large.jpg"), {6000, 4000}));

    emit menu->editorWindow()->openRequested(large);
    // Home follows the request with no event processing between them, so the decoded photo cannot
    // have been handed over before the user left.
    menu->mainMenu().homeAction()->trigger();
    ASSERT_TRUE(backgroundPool().waitForDone(30000));
    QCoreApplication::sendPostedEvents();

    EXPECT_FALSE(opened.contains(large));
    EXPECT_NE(menu->homeWindow(), nullptr);
    EXPECT_FALSE(editingWindowShown());
    EXPECT_TRUE(document.originalImage().isNull());
}

// The title names the photo and marks unsaved work, the way the desktop shows it.
TEST_F(AppControllerTest, TheEditingWindowIsNamedAfterThePhotoAndMarksUnsavedWork) {
    openFromOutside(writePhoto(QStringLiteral("beach.jpg"), {60, 40}));
    const EditorWindow* window = menu->editorWindow();
    // "[*]" is Qt's placeholder for the modified mark: windowTitle() returns it as it stands, and
    // the screen shows the mark only while isWindowModified() is true.
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("beach.jpg[*]")));
    EXPECT_FALSE(window->isWindowModified());
    makeUnsavedChange();
    EXPECT_TRUE(window->isWindowModified());
    document.didSave();
    EXPECT_FALSE(window->isWindowModified());

    alertAnswer = Alert::SecondButton;
    openFromOutside(writePhoto(QStringLiteral("pier.png"), {30, 70}));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("pier.png[*]")));
}

// Close and Home leave the editing window from the keyboard, through the menu.
TEST_F(AppControllerTest, CloseAndHomeShortcutsGoBackToTheHub) {
    const struct {
        const char* name;
        QKeySequence keys;
        // A member pointer lets each round fetch its action from the menu itself, and so check the
        // shortcut on the same action the keys are meant to reach.
        QAction* (MainMenu::*item)() const;
    } cases[] = {
        {"Close", QKeySequence(Qt::CTRL | Qt::Key_W), &MainMenu::closeAction},
        {"Home", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H), &MainMenu::homeAction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before ended at the hub, so every round has to open the photo again to get
        // back to the editing window.
        openFromOutside(writePhoto(QStringLiteral("beach.jpg"), {60, 40}));
        QAction* item = (menu->mainMenu().*c.item)();
        EXPECT_EQ(item->shortcut(), c.keys);
        EditorWindow* window = menu->editorWindow();
        window->activateWindow();
        // Qt delivers window shortcuts only in the active window, so keys sent any earlier could
        // be lost.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keySequence(focus, c.keys);
        EXPECT_NE(menu->homeWindow(), nullptr);
        // The pointer is still used after the hub has come back: leaving hides the editing window
        // and does not delete it at once.
        EXPECT_FALSE(window->isVisible());
    }
}

// The hub's Open asks for a photo; closing the hub lets it go.
TEST_F(AppControllerTest, TheHubsOpenButtonAsksForAPhotoAndItsClosingIsHeard) {
    ASSERT_NE(menu->homeWindow(), nullptr);
    QTest::mouseClick(menu->homeWindow()->openButton(), Qt::LeftButton);
    EXPECT_EQ(openPanels, 1);
    menu->homeWindow()->close();
    // No events are processed after close(), so homeWindow() has to turn null during the call and
    // not at some later deletion.
    EXPECT_EQ(menu->homeWindow(), nullptr);
}

// The title bar's close button leads back to the hub, after the save question.
TEST_F(AppControllerTest, TheCloseButtonGoesBackToTheHub) {
    openFromOutside(writePhoto(QStringLiteral("beach.jpg"), {60, 40}));
    makeUnsavedChange();
    // The second button is the answer that lets leaving go ahead, so the hub can appear although
    // the change was never saved.
    alertAnswer = Alert::SecondButton;
    EditorWindow* window = menu->editorWindow();

    // As the window system sends it: to the native window, which passes it on.
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);

    EXPECT_TRUE(wasAsked("SaveAnyChanges_Message"));
    EXPECT_NE(menu->homeWindow(), nullptr);
    EXPECT_FALSE(window->isVisible());
}

// The tick shows whether the wheel pans; opening a photo turns panning off.
TEST_F(AppControllerTest, ToggleScrollingIsTickedWhileTheWheelPans) {
    openFromOutside(writePhoto(QStringLiteral("beach.jpg"), {60, 40}));
    QAction* toggle = menu->mainMenu().toggleScrollAction();
    QMenu* edit = menu->mainMenu().editMenu();
    // Pops the menu up before reading, so that a tick brought up to date only as the menu shows is
    // counted too, and hides it again so that the next call starts from a closed menu.
    const auto ticked = [&] {
        edit->popup(QPoint(0, 0));
        const bool checked = toggle->isChecked();
        edit->hide();
        return checked;
    };
    EXPECT_FALSE(ticked());
    toggle->trigger();
    EXPECT_TRUE(menu->editorWindow()->canvas()->scrollEnabled());
    EXPECT_TRUE(ticked());

    openFromOutside(writePhoto(QStringLiteral("pier.png"), {30, 70}));
    EXPECT_FALSE(menu->editorWindow()->canvas()->scrollEnabled());
    EXPECT_FALSE(ticked());
}

// The tick follows the canvas at once, not only when the menu opens: a
// trackpad touch turns the wheel to panning.
TEST_F(AppControllerTest, TheScrollingTickFollowsATrackpadTouch) {
    openFromOutside(writePhoto(QStringLiteral("beach.jpg"), {60, 40}));
    QAction* toggle = menu->mainMenu().toggleScrollAction();
    // An action that is not checkable reports unchecked whatever happens, so the check for no tick
    // would prove nothing without this.
    ASSERT_TRUE(toggle->isCheckable());
    EXPECT_FALSE(toggle->isChecked());
    Canvas* canvas = menu->editorWindow()->canvas();
    const QPoint at = canvas->rect().center();
    // ScrollBegin marks the start of a finger gesture, a phase an ordinary mouse wheel does not
    // report. The angle of 8 is in eighths of a degree, so one degree, where a usual wheel notch
    // gives 120.
    QWheelEvent touch(at, canvas->mapToGlobal(at), QPoint(0, 4), QPoint(0, 8), Qt::NoButton,
                      Qt::NoModifier, Qt::ScrollBegin, false);
    QCoreApplication::sendEvent(canvas, &touch);
    EXPECT_TRUE(toggle->isChecked());

    openFromOutside(writePhoto(QStringLiteral("pier.png"), {30, 70}));
    EXPECT_FALSE(toggle->isChecked());
}

TEST_F(AppControllerTest, TwoScrollTogglesLeaveScrollingAsItWas) {
    openFromOutside(writePhoto(QStringLiteral("beach.jpg"), {60, 40}));
    QAction* toggle = menu->mainMenu().toggleScrollAction();
    Canvas& canvas = *menu->editorWindow()->canvas();
    for (const bool initial : {false, true}) {
        SCOPED_TRACE(initial);
        // Set on the canvas and not through the action, so the toggle has to work from the
        // canvas's real state. Starting from false the two triggers give true, then false;
        // starting from true they give false, then true.
        canvas.setScrollEnabled(initial);
        toggle->trigger();
        EXPECT_EQ(canvas.scrollEnabled(), !initial);
        toggle->trigger();
        EXPECT_EQ(canvas.scrollEnabled(), initial);
    }
}

} // namespace tessivo
