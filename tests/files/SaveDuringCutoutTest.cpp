/*
 * Runs real cut-outs on a large generated scene and steps in while they work: with a save during
 * either pass, and with an open request that is then cancelled. Each test paints strokes to start
 * a run, waits for the state it needs and then triggers its command. A save has to wait for the
 * finished result and write that, while a cancelled open must leave the run alone. The long
 * timeouts leave room for the engine to do its full work.
 */
#include "AppControllerFixture.h"

#include "BusyIndicator.h"
#include "CanvasImageLayer.h"
#include "CanvasOverlay.h"
#include "CutoutEngine.h"
#include "EditingController.h"
#include "EditorWindow.h"
#include "MainMenu.h"
#include "TestImages.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QImageReader>

namespace tessivo {

namespace {

// Above the first-pass budget: the run ends with a second pass over edge tiles.
const QSize kTiledSize(1200, 800);

// The editing window shows a photo with a subject; the test paints the strokes.
class SaveDuringCutoutTest : public AppControllerTest {
protected:
    // discScene also fills `subject`, the true mask that the result is measured against later. The
    // file is saved before it is opened, because the app loads it from disk.
    SaveDuringCutoutTest() {
        const QString file = path(QStringLiteral("disc.png"));
        EXPECT_TRUE(TestImages::discScene(kTiledSize, &subject).save(file));
        openFromOutside(file);
    }
    EditorWindow& window() const { return *menu->editorWindow(); }
    void paintStrokes() {
        paintKeepStroke(window());
        paintRemoveFrame(window());
        ASSERT_TRUE(document.shouldSave());
    }
    // Both conditions are needed: a run that is over does not by itself mean that the document
    // holds a finished cut-out.
    bool waitForFinishedCutout() {
        return QTest::qWaitFor(
            [&] { return !window().editing()->isCutoutRunning() && document.hasFinishedCutout(); },
            180000);
    }
    // The picture on display is the finished cut-out of the subject.
    void expectFinishedCutoutOnScreen() const {
        const QImage result = document.currentImage();
        ASSERT_EQ(result.size(), kTiledSize);
        // An overlap of 0.97 allows small differences along the edge but not a missing part of the
        // disc.
        EXPECT_GE(TestImages::maskIoU(TestImages::subjectFromAlpha(result), subject), 0.97);
        // Equal cache keys mean that the canvas shows the document's very image, not an earlier
        // result that looks much the same.
        EXPECT_EQ(window().canvas()->imageView()->image().cacheKey(), result.cacheKey());
        EXPECT_FALSE(runner.isRunInProgress());
    }

    QImage subject;
};

enum class Moment { FirstPass, SecondPass };

struct SaveMomentCase {
    const char* name;
    Moment moment;
};

// GoogleTest finds this by its name and prints the case's name in messages instead of its raw
// bytes.
void PrintTo(const SaveMomentCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveDuringARun : public SaveDuringCutoutTest,
                       public ::testing::WithParamInterface<SaveMomentCase> {};

} // namespace

TEST_P(SaveDuringARun, WaitsForTheRunAndWritesItsFinishedCutout) {
    saveAnswer = QUrl::fromLocalFile(path(QStringLiteral("disc_Tessivo.png")));
    paintStrokes();
    CutoutEngine& engine = *runner.engine();
    // The tiles stay empty during the first pass, so their appearance marks the start of the
    // second.
    if (GetParam().moment == Moment::SecondPass) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.tiles().empty(); }, 120000));
    }
    ASSERT_TRUE(window().editing()->isCutoutRunning());
    ASSERT_EQ(engine.tiles().empty(), GetParam().moment == Moment::FirstPass);

    menu->mainMenu().saveAction()->trigger();
    // Pressed twice while it waits: still one save.
    menu->mainMenu().saveAction()->trigger();

    // The window stays live while the save waits, under the busy box.
    EXPECT_TRUE(saveRequests.isEmpty());
    EXPECT_TRUE(window().editing()->isCutoutRunning());
    EXPECT_TRUE(window().busyIndicator()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !savesAnnounced.isEmpty(); }, 180000));
    // Gives a second save, had the double press queued one, a chance to show up before the counts
    // are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(saveRequests.size(), 1);
    EXPECT_EQ(savesAnnounced, QStringList({"imageSaved", "saveFinished"}));
    EXPECT_FALSE(document.shouldSave());
    ASSERT_TRUE(waitForFinishedCutout());
    expectFinishedCutoutOnScreen();
    const QImage written = QImageReader(saveAnswer.toLocalFile()).read();
    ASSERT_EQ(written.size(), kTiledSize);
    // The file must match the final picture exactly; a save taken between the passes would differ
    // along the refined edges.
    EXPECT_TRUE(TestImages::subjectFromAlpha(written) ==
                TestImages::subjectFromAlpha(document.currentImage()));
}

INSTANTIATE_TEST_SUITE_P(Moments, SaveDuringARun,
                         ::testing::Values(SaveMomentCase{"FirstPass", Moment::FirstPass},
                                           SaveMomentCase{"SecondPass", Moment::SecondPass}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDuringCutoutTest, AnOpenRequestAnsweredCancelLeavesTheRunToFinish) {
    const QString other = writePhoto(QStringLiteral("pier.png"), {30, 70});
    // The third button is Cancel, so the photo on screen and its run must both stay.
    alertAnswer = Alert::ThirdButton;
    paintStrokes();
    // Under way, not just asked for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runner.isRunInProgress(); }, 120000));
    emit window().canvas()->eventView()->photoDropped(QUrl::fromLocalFile(other));
    EXPECT_TRUE(wasAsked("SaveAnyChanges_Message"));
    ASSERT_TRUE(waitForFinishedCutout());
    expectFinishedCutoutOnScreen();
    EXPECT_EQ(menu->currentURL().toLocalFile(), path(QStringLiteral("disc.png")));
    // Cancelling neither saves nor discards, so the finished cut-out still counts as unsaved work.
    EXPECT_TRUE(document.shouldSave());
    EXPECT_TRUE(saveRequests.isEmpty());
}

} // namespace tessivo
