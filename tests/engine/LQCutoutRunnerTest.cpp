/*
 * Drives whole cutout runs on generated disc scenes and checks both the image handed back and how
 * often a run reports itself. A run begins with startRun, and its results reach the Recorder
 * delegate while the test waits with the event loop turning. Photos within the first-pass budget
 * finish in one pass; larger ones report a second pass, whose image then replaces the first.
 * FinishCounter listens to the app-wide announcement alongside the delegate, so a late or doubled
 * result shows up as a count above one.
 */
#include "LQCutoutRunner.h"

#include "LQTileManager.h"
#include "NotificationCenter.h"
#include "TestImages.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records what a run hands back, like the editing window would.
struct Recorder : LQCutoutRunnerDelegate {
    QImage firstImage;
    QImage finalImage;
    int finishes = 0;
    int secondPassStarts = 0;
    bool hadSecondPass = false;
    std::function<void()> onSecondPassStart;

    void cutoutRunDidProduceImage(const QImage& image) override { firstImage = image; }
    void cutoutRunDidStartSecondPass() override {
        ++secondPassStarts;
        // The hook runs inside the runner's own callback, which lets a test restart the runner
        // from there. The count is raised first so that the hook can tell the first start from
        // later ones.
        if (onSecondPassStart)
            onSecondPassStart();
    }
    void cutoutRunDidFinish(bool secondPass, const QImage& image) override {
        ++finishes;
        hadSecondPass = secondPass;
        // A one-pass run, or a second pass that hands over a null image, falls back to the
        // first-pass image, so that one must have arrived before the finish.
        finalImage = secondPass && !image.isNull() ? image : firstImage;
    }
    // Counts finishes since the recorder was made, not since the call, and gives up with false
    // after 180000 ms.
    bool waitForFinish(int count = 1) {
        return QTest::qWaitFor([&] { return finishes >= count; }, 180000);
    }
};

// Counts the engine's announcements while alive: all of them, or one
// engine's only.
struct FinishCounter {
    std::unique_ptr<QObject> observer = std::make_unique<QObject>();
    int count = 0;
    explicit FinishCounter(const LQTileManager* sender = nullptr) {
        // The lambda's name hides the member, hence this->count. It keeps this counter's address,
        // so the counter must not be moved while it observes.
        auto count = [this](const QVariant&) { ++this->count; };
        auto& center = NotificationCenter::defaultCenter();
        if (sender)
            center.addObserver(observer.get(), LQTileManager::FinishGrabcutNotification, sender,
                               count);
        else
            center.addObserver(observer.get(), LQTileManager::FinishGrabcutNotification, count);
    }
};

// A timeout is a non-fatal failure here: the function still returns, possibly with a null image.
QImage cutOut(const QSize& size, double quality, bool* tiled = nullptr) {
    LQCutoutRunner runner;
    Recorder recorder;
    runner.setDelegate(&recorder);
    runner.tileManager()->setFirstPassQuality(quality);
    runner.startRun(TestImages::discScene(size), TestImages::discSceneMarks(size));
    EXPECT_TRUE(recorder.waitForFinish());
    if (tiled)
        *tiled = recorder.hadSecondPass;
    return recorder.finalImage;
}

} // namespace

TEST(CutoutRun, SmallPhotoIsCutOutInOnePass) {
    const QSize size(400, 300);
    QImage subject;
    TestImages::discScene(size, &subject);
    // Starts as the opposite of the expected answer, so a flag that is never written fails the
    // check.
    bool tiled = true;
    const QImage result = cutOut(size, 0, &tiled);
    EXPECT_FALSE(tiled);
    ASSERT_EQ(result.size(), size);
    EXPECT_GE(TestImages::maskIoU(TestImages::subjectFromAlpha(result), subject), 0.97);
}

TEST(CutoutRun, LargePhotoIsRefinedByTilesAndAgreesWithTheUntiledCut) {
    const QSize size(1640, 1220);
    QImage subject;
    TestImages::discScene(size, &subject);
    FinishCounter counter;
    bool tiled = false;
    const QImage tiledResult = cutOut(size, 0, &tiled);
    EXPECT_TRUE(tiled);
    // Read before the second cutOut, because this counter hears all engines and could count that
    // run too.
    EXPECT_EQ(counter.count, 1);
    // A budget above the photo's size cuts it out in one full-resolution pass.
    bool untiledRun = true;
    const QImage untiled = cutOut(size, 3, &untiledRun);
    EXPECT_FALSE(untiledRun);
    const QImage tiledSubject = TestImages::subjectFromAlpha(tiledResult);
    EXPECT_GE(TestImages::maskIoU(tiledSubject, TestImages::subjectFromAlpha(untiled)), 0.97);
    EXPECT_GE(TestImages::maskIoU(tiledSubject, subject), 0.97);
}

TEST(CutoutRun, ANewRunCancelsTheRunningSecondPass) {
    const QSize size(1200, 800);
    const QImage photo = TestImages::discScene(size);
    const QImage marks = TestImages::discSceneMarks(size);
    LQCutoutRunner runner;
    Recorder recorder;
    runner.setDelegate(&recorder);
    FinishCounter counter;
    // Stays -1 if the restart never happens, which keeps that case apart from a true count of 0.
    int completedAtRestart = -1;
    recorder.onSecondPassStart = [&] {
        // The replacement run starts a second pass as well; without this guard it would restart
        // itself again and again.
        if (recorder.secondPassStarts == 1) {
            runner.startRun(photo, marks);
            EXPECT_FALSE(runner.tileManager()->tiles().size());
            completedAtRestart = runner.tileManager()->completedTileCount();
        }
    };
    runner.startRun(photo, marks);
    ASSERT_TRUE(recorder.waitForFinish());
    // One start belongs to the cancelled pass and one to its replacement, yet only the replacement
    // may announce and finish.
    EXPECT_EQ(recorder.secondPassStarts, 2);
    EXPECT_EQ(completedAtRestart, 0);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(recorder.finishes, 1);
    EXPECT_FALSE(runner.getTileManagerIsProcessing());
    // The cancelled pass's queue goes away once its running jobs have
    // returned; nothing late from it arrives.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return runner.tileManager()->findChildren<LQGrabcutOperation*>().size() == 1; },
        60000));
    // Delivers events still queued after the old operation has gone, so that a stray finish would
    // be counted below.
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(recorder.finishes, 1);
}

TEST(CutoutRun, CancellingBeforeTheFirstPassReturnsDropsTheResult) {
    const QSize size(300, 200);
    LQCutoutRunner runner;
    Recorder recorder;
    runner.setDelegate(&recorder);
    runner.startRun(TestImages::discScene(size), TestImages::discSceneMarks(size));
    // No events are processed between start and cancel, so the first run has to be dropped before
    // its result can be delivered.
    runner.cancelOperation();
    EXPECT_FALSE(runner.getTileManagerIsProcessing());
    // A second run still completes, and only once.
    runner.startRun(TestImages::discScene(size), TestImages::discSceneMarks(size));
    ASSERT_TRUE(recorder.waitForFinish());
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.finishes, 1);
}

TEST(CutoutRun, TwoRunnersAtOnceEachHandTheirOwnResultToTheirOwnDelegateOnce) {
    // Both above the first-pass budget, and of different sizes so that a
    // result reaching the wrong delegate shows.
    const QSize sizes[] = {{900, 600}, {760, 700}};
    LQCutoutRunner runners[2];
    Recorder recorders[2];
    std::unique_ptr<FinishCounter> announcements[2];
    for (int i = 0; i < 2; ++i) {
        runners[i].setDelegate(&recorders[i]);
        announcements[i] = std::make_unique<FinishCounter>(runners[i].tileManager());
    }
    // Both runs start before any waiting, so they overlap, and both counters are already
    // listening.
    for (int i = 0; i < 2; ++i)
        runners[i].startRun(TestImages::discScene(sizes[i]), TestImages::discSceneMarks(sizes[i]));
    ASSERT_TRUE(TestImages::waitFor(
        [&] { return recorders[0].finishes > 0 && recorders[1].finishes > 0; }));
    QCoreApplication::processEvents();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recorders[i].secondPassStarts, 1);
        EXPECT_EQ(recorders[i].finishes, 1);
        EXPECT_TRUE(recorders[i].hadSecondPass);
        ASSERT_EQ(recorders[i].finalImage.size(), sizes[i]);
        QImage subject;
        TestImages::discScene(sizes[i], &subject);
        EXPECT_GE(
            TestImages::maskIoU(TestImages::subjectFromAlpha(recorders[i].finalImage), subject),
            0.97);
        // The app-wide announcement names its engine.
        EXPECT_EQ(announcements[i]->count, 1);
    }
}
