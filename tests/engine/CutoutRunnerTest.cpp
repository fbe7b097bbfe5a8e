/*
 * Runs generated photos through CutoutRunner and checks what its signals deliver: one pass for
 * small photos, a first pass refined by a tiled second pass for larger ones, then restarts,
 * cancelling, re-blurring and failing steps. A Recorder is connected before a run starts and keeps
 * what arrives, while the test spins the event loop until the finish is counted. Tests that count
 * signals process events once more after that, so that a late duplicate shows up in the count.
 * Re-blur tests start from a finished tiled run and compare images with ones the engine blurs at a
 * known radius.
 */
#include "CutoutRunner.h"

#include "CutoutEngine.h"
#include "TestImages.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tessivo {

namespace {

// Records what a run hands back, like the editing window would.
struct Recorder : QObject {
    QImage firstImage;
    QImage finalImage;
    int finishes = 0;
    int secondPassStarts = 0;
    bool hadSecondPass = false;
    // Called from the secondPassStarted handler after the counter has gone up, so a hook can tell
    // the first start from a later one. May stay empty.
    std::function<void()> onSecondPassStart;
    std::vector<QImage> reblurs;
    std::vector<WorkFailure> failures;

    // Has to be called before startRun, or early signals are missed. The recorder is the context
    // of every connection, so they end with it and no lambda runs on a destroyed recorder.
    void follow(CutoutRunner& runner) {
        connect(&runner, &CutoutRunner::firstCutoutReady, this,
                [this](const QImage& image) { firstImage = image; });
        connect(&runner, &CutoutRunner::secondPassStarted, this, [this] {
            ++secondPassStarts;
            if (onSecondPassStart)
                onSecondPassStart();
        });
        connect(&runner, &CutoutRunner::finished, this,
                [this](bool secondPass, const QImage& image) {
                    ++finishes;
                    hadSecondPass = secondPass;
                    // A second pass that ends with a null image leaves the first cut-out as the
                    // result: finished(true, null) gives firstImage. Without a second pass the
                    // image argument is ignored altogether.
                    finalImage = secondPass && !image.isNull() ? image : firstImage;
                });
        connect(&runner, &CutoutRunner::reblurred, this,
                [this](const QImage& image) { reblurs.push_back(image); });
        connect(&runner, &CutoutRunner::failed, this,
                [this](WorkFailure failure) { failures.push_back(failure); });
    }
    // The count is the total over the recorder's life, not per run: to wait for a second run, pass
    // 2. Waiting spins the event loop, which queued signals need, and gives up with false after
    // 180000 ms, three minutes.
    bool waitForFinish(int count = 1) {
        return QTest::qWaitFor([&] { return finishes >= count; }, 180000);
    }
};

// Does one complete run and returns the image it ended with. The optional outputs tell whether
// there was a second pass and how often its assembly was announced; runner and engine are gone on
// return.
QImage cutOut(const QSize& size, double quality, bool* tiled = nullptr,
              qsizetype* assembled = nullptr) {
    CutoutRunner runner;
    Recorder recorder;
    recorder.follow(runner);
    // Created before the run starts, since a spy counts only what is emitted during its lifetime.
    QSignalSpy announced(runner.engine(), &CutoutEngine::secondPassAssembled);
    runner.engine()->setFirstPassQuality(quality);
    runner.startRun(TestImages::discScene(size), TestImages::discSceneMarks(size));
    // gtest's fatal ASSERT macros need a function returning void, so a timeout is only noted here
    // and the caller still gets whatever was recorded.
    EXPECT_TRUE(recorder.waitForFinish());
    if (tiled)
        *tiled = recorder.hadSecondPass;
    if (assembled)
        *assembled = announced.count();
    return recorder.finalImage;
}

} // namespace

TEST(CutoutRun, SmallPhotoIsCutOutInOnePass) {
    const QSize size(400, 300);
    QImage subject;
    TestImages::discScene(size, &subject);
    // Starts as the opposite of the expected value, so the check cannot pass unless cutOut has
    // written to it.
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
    bool tiled = false;
    qsizetype assembled = 0;
    // The same scene is cut twice, first with a quality of 0, which leads to tiles at this size,
    // then with 3, which does not.
    const QImage tiledResult = cutOut(size, 0, &tiled, &assembled);
    EXPECT_TRUE(tiled);
    EXPECT_EQ(assembled, 1);
    // A budget above the photo's size cuts it out in one full-resolution pass.
    bool untiledRun = true;
    const QImage untiled = cutOut(size, 3, &untiledRun);
    EXPECT_FALSE(untiledRun);
    const QImage tiledSubject = TestImages::subjectFromAlpha(tiledResult);
    // Two separate demands: agreeing with the untiled cut shows that tiling does no harm, agreeing
    // with the drawn subject shows that the two are not wrong in the same way.
    EXPECT_GE(TestImages::maskIoU(tiledSubject, TestImages::subjectFromAlpha(untiled)), 0.97);
    EXPECT_GE(TestImages::maskIoU(tiledSubject, subject), 0.97);
}

TEST(CutoutRun, ANewRunCancelsTheRunningSecondPass) {
    const QSize size(1200, 800);
    const QImage photo = TestImages::discScene(size);
    const QImage marks = TestImages::discSceneMarks(size);
    CutoutRunner runner;
    Recorder recorder;
    recorder.follow(runner);
    QSignalSpy assembled(runner.engine(), &CutoutEngine::secondPassAssembled);
    // No real count is -1, so the comparison with 0 below also fails when the hook never ran.
    int completedAtRestart = -1;
    recorder.onSecondPassStart = [&] {
        // The restarted run reaches its own second pass and calls this hook again. Without the
        // check it would restart for ever.
        if (recorder.secondPassStarts == 1) {
            runner.startRun(photo, marks);
            // Read straight after startRun, with no event loop turn between: the old tiles and
            // their completed count must be gone by the time startRun returns.
            EXPECT_FALSE(runner.engine()->tiles().size());
            completedAtRestart = runner.engine()->completedTileCount();
        }
    };
    runner.startRun(photo, marks);
    ASSERT_TRUE(recorder.waitForFinish());
    // Both runs start a second pass, but the cancelled one neither assembles nor finishes: two
    // starts, one assembly, one finish.
    EXPECT_EQ(recorder.secondPassStarts, 2);
    EXPECT_EQ(completedAtRestart, 0);
    EXPECT_EQ(assembled.count(), 1);
    EXPECT_EQ(recorder.finishes, 1);
    EXPECT_FALSE(runner.isRunInProgress());
    // The cancelled pass's queue goes away once its running jobs have
    // returned; nothing late from it arrives.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return runner.engine()->findChildren<JobQueue*>().size() == 1; }, 60000));
    QCoreApplication::processEvents();
    EXPECT_EQ(assembled.count(), 1);
    EXPECT_EQ(recorder.finishes, 1);
}

namespace {

// Mask pixels that are neither pure subject nor pure background.
qint64 greyPixels(const QImage& mask) {
    // One byte per pixel after this, so a row can be scanned as plain bytes. The scan stops at
    // width() because QImage may pad its rows.
    const QImage grey = mask.convertToFormat(QImage::Format_Grayscale8);
    qint64 count = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        count += std::count_if(row, row + grey.width(), [](uchar v) { return v != 0 && v != 255; });
    }
    return count;
}

} // namespace

TEST(CutoutRun, ARestartDuringTheSecondPassAssemblesOnlyTheNewRunsRefinedTiles) {
    // The old pass has many tiles and the new run a quick first pass: the
    // restart finds tiles done, and the old queue still busy when the new
    // pass starts.
    const QSize oldSize(4000, 3000), size(1600, 1200);
    CutoutRunner runner;
    Recorder recorder;
    recorder.follow(runner);
    CutoutEngine& engine = *runner.engine();
    // With no feathering the final alpha can be compared with the mask pixel for pixel at the end.
    engine.setEdgeBlurRadius(0);
    runner.startRun(TestImages::discScene(oldSize), TestImages::discSceneMarks(oldSize));
    ASSERT_TRUE(TestImages::waitFor([&] { return engine.completedTileCount() >= 4; }));
    // If the old pass were already complete, the restart would interrupt nothing and the test
    // would prove nothing.
    ASSERT_LT(size_t(engine.completedTileCount()), engine.tiles().size());

    QImage truth;
    // Scene and size both differ from the old run's, so a mask left over from it fails the size
    // check below, and old tiles in the new mask would spoil its match with the truth.
    runner.startRun(TestImages::wavyScene(size, &truth), TestImages::discSceneMarks(size));
    ASSERT_TRUE(recorder.waitForFinish());
    ASSERT_TRUE(recorder.hadSecondPass);
    const QImage assembled = engine.secondPassMask();
    ASSERT_EQ(assembled.size(), size);
    EXPECT_EQ(greyPixels(assembled), 0) << "unrefined first-pass tiles in the mask";
    EXPECT_GE(TestImages::maskIoU(assembled, truth), 0.97);
    // Unfeathered, the cut-out is exactly that mask.
    EXPECT_TRUE(TestImages::subjectFromAlpha(recorder.finalImage) ==
                assembled.convertToFormat(QImage::Format_Grayscale8));
}

TEST(CutoutRun, CancellingBeforeTheFirstPassReturnsDropsTheResult) {
    const QSize size(300, 200);
    CutoutRunner runner;
    Recorder recorder;
    recorder.follow(runner);
    runner.startRun(TestImages::discScene(size), TestImages::discSceneMarks(size));
    // No event loop turn has passed since startRun, so a result delivered through the loop cannot
    // have arrived yet.
    runner.cancel();
    EXPECT_FALSE(runner.isRunInProgress());
    // A second run still completes, and only once.
    runner.startRun(TestImages::discScene(size), TestImages::discSceneMarks(size));
    ASSERT_TRUE(recorder.waitForFinish());
    // A late result of the cancelled run would raise the count to two here.
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.finishes, 1);
}

TEST(CutoutRun, TwoRunnersAtOnceEachSignalTheirOwnResultOnce) {
    // Both above the first-pass budget, and of different sizes so that a
    // result coming from the wrong runner shows.
    const QSize sizes[] = {{900, 600}, {760, 700}};
    CutoutRunner runners[2];
    Recorder recorders[2];
    // QSignalSpy has no default constructor and cannot be copied, so an array of them is filled
    // through pointers once the engines are known.
    std::unique_ptr<QSignalSpy> announcements[2];
    for (int i = 0; i < 2; ++i) {
        recorders[i].follow(runners[i]);
        announcements[i] =
            std::make_unique<QSignalSpy>(runners[i].engine(), &CutoutEngine::secondPassAssembled);
    }
    // Started in a loop of their own, after both recorders and spies are connected, so that the
    // second run begins while the first is still waiting for the event loop.
    for (int i = 0; i < 2; ++i)
        runners[i].startRun(TestImages::discScene(sizes[i]), TestImages::discSceneMarks(sizes[i]));
    ASSERT_TRUE(TestImages::waitFor(
        [&] { return recorders[0].finishes > 0 && recorders[1].finishes > 0; }));
    QCoreApplication::processEvents();
    for (int i = 0; i < 2; ++i) {
        // Adds the runner's index to any failure message from this round.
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
        // Each engine announces its own assembly only.
        EXPECT_EQ(announcements[i]->count(), 1);
    }
}

namespace {

// Above the first-pass budget, so that runs end with a second pass.
const QSize kTiledSize(900, 600);

// A runner whose tiled run is over, ready to re-blur its result.
struct FinishedRun {
    // The order of these members matters: engine is bound to the runner above it, and the
    // recorder, declared after the runner, is destroyed before it.
    CutoutRunner runner;
    Recorder recorder;
    CutoutEngine& engine = *runner.engine();
    // The run made here already counts as one finish, so a test that starts another waits for two.
    // Constructors cannot use ASSERT, so a failed run is reported but the test body still goes
    // ahead.
    FinishedRun() {
        recorder.follow(runner);
        engine.setEdgeBlurRadius(4);
        runner.startRun(TestImages::discScene(kTiledSize), TestImages::discSceneMarks(kTiledSize));
        EXPECT_TRUE(recorder.waitForFinish());
        EXPECT_TRUE(recorder.hadSecondPass);
    }
    // Returns at once when nothing is pending, and false on a timeout. It says nothing about how
    // many answers came, which is left to the recorder.
    bool waitForReblurs() {
        const bool idle = TestImages::waitFor([&] { return !runner.isReblurring(); });
        QCoreApplication::processEvents(); // anything late would show now
        return idle;
    }
    // Gives a reference image by blurring the finished second pass directly, without a request to
    // the runner. It borrows the engine's own radius and puts it back, so call it when no re-blur
    // is under way.
    QImage blurredAt(double radius) {
        const double current = engine.edgeBlurRadius();
        engine.setEdgeBlurRadius(radius);
        const QImage blurred = engine.blurredSecondPass();
        engine.setEdgeBlurRadius(current);
        return blurred;
    }
};

} // namespace

TEST(Reblur, QuickRequestsAreAnsweredAtTheLastRadiusOnly) {
    FinishedRun run;
    // The three requests follow each other without an event loop turn, so 12 replaces 2 and 6
    // replaces 12 before an answer can be received.
    for (const double radius : {2.0, 12.0, 6.0}) {
        run.engine.setEdgeBlurRadius(radius);
        run.runner.requestReblur();
    }
    ASSERT_TRUE(run.waitForReblurs());
    const QImage expected = run.blurredAt(6);
    ASSERT_FALSE(expected.isNull());
    // If neighbouring radii gave equal images, the comparison below could not tell an outdated
    // answer from the right one.
    ASSERT_NE(run.blurredAt(2), expected);
    ASSERT_NE(run.blurredAt(12), expected);
    // Every answer came after the last request, so none may be older.
    ASSERT_FALSE(run.recorder.reblurs.empty());
    // One to three answers are all acceptable, as long as none shows an earlier radius.
    for (const QImage& answer : run.recorder.reblurs)
        EXPECT_TRUE(answer == expected);
    // Still the one finish from the constructor: a re-blur reports through reblurred, not through
    // finished.
    EXPECT_EQ(run.recorder.finishes, 1);
}

TEST(Reblur, WithoutAResultTheAnswerIsNull) {
    CutoutRunner runner;
    Recorder recorder;
    recorder.follow(runner);
    // A request is answered even when no run was ever made, with a null image, so a caller waiting
    // for the signal is not left hanging.
    runner.requestReblur();
    ASSERT_TRUE(TestImages::waitFor([&] { return !recorder.reblurs.empty(); }));
    EXPECT_TRUE(recorder.reblurs.front().isNull());
}

// Once the result is discarded there is none to re-blur.
TEST(Reblur, FindsNoResultOnceDiscarded) {
    FinishedRun run;
    run.runner.discardResult();
    run.runner.requestReblur();
    ASSERT_TRUE(run.waitForReblurs());
    // Fatal on purpose: front() on an empty vector is undefined behaviour.
    ASSERT_EQ(run.recorder.reblurs.size(), 1u);
    EXPECT_TRUE(run.recorder.reblurs.front().isNull());
}

// When the radius changes during a second pass: before its tiles are done,
// or after the assembly has feathered the mask at the old radius.
enum class ChangeMoment { SecondPassStart, AssemblyAnnounced };

class ReblurDuringARun : public ::testing::TestWithParam<ChangeMoment> {};

// A request made during a run gets no answer of its own. The new radius has to show in the image
// that finished delivers, even when the mask was already feathered at the old one.
TEST_P(ReblurDuringARun, TheRunEndsWithItsFinalImageAtTheNewRadius) {
    CutoutRunner runner;
    Recorder recorder;
    recorder.follow(runner);
    CutoutEngine& engine = *runner.engine();
    engine.setEdgeBlurRadius(2);
    auto change = [&] {
        engine.setEdgeBlurRadius(10);
        runner.requestReblur();
    };
    // Context object for the connection below. Declared after the runner, it is destroyed first,
    // and the connection goes with it before the objects the lambda refers to.
    QObject observer;
    if (GetParam() == ChangeMoment::SecondPassStart)
        recorder.onSecondPassStart = change;
    else
        QObject::connect(&engine, &CutoutEngine::secondPassAssembled, &observer, change);
    runner.startRun(TestImages::discScene(kTiledSize), TestImages::discSceneMarks(kTiledSize));
    ASSERT_TRUE(recorder.waitForFinish());
    ASSERT_TRUE(TestImages::waitFor([&] { return !runner.isReblurring(); }));
    QCoreApplication::processEvents();

    EXPECT_TRUE(recorder.hadSecondPass);
    EXPECT_EQ(recorder.finishes, 1);
    EXPECT_TRUE(recorder.reblurs.empty());
    EXPECT_FALSE(runner.isRunInProgress());
    // Taken before the radius is set back to 2. The check after it shows that 2 and 10 look
    // different here, so a final image left at the old radius would be noticed.
    const QImage expected = engine.blurredSecondPass(); // at 10
    engine.setEdgeBlurRadius(2);
    ASSERT_NE(engine.blurredSecondPass(), expected);
    EXPECT_TRUE(recorder.finalImage == expected);
}

INSTANTIATE_TEST_SUITE_P(Moments, ReblurDuringARun,
                         ::testing::Values(ChangeMoment::SecondPassStart,
                                           ChangeMoment::AssemblyAnnounced),
                         [](const auto& info) {
                             // Names the cases in the test output; without this gtest would number
                             // them 0 and 1.
                             return info.param == ChangeMoment::SecondPassStart
                                        ? "SecondPassStart"
                                        : "AssemblyAnnounced";
                         });

enum class Interruption { Cancel, NewRun };

class ReblurInterrupted : public ::testing::TestWithParam<Interruption> {};

TEST_P(ReblurInterrupted, APendingReblurIsDropped) {
    FinishedRun run;
    run.engine.setEdgeBlurRadius(9);
    // Still pending when the interruption follows, as no event loop turn comes between.
    run.runner.requestReblur();
    // Another photo, so that the old result cannot pass for the new run's.
    const QSize newSize(800, 700);
    if (GetParam() == Interruption::Cancel) {
        run.runner.cancel();
    } else {
        run.runner.startRun(TestImages::discScene(newSize), TestImages::discSceneMarks(newSize));
        // The constructor's run was the first finish, so waiting for one would return before the
        // new run is done.
        ASSERT_TRUE(run.recorder.waitForFinish(2));
        EXPECT_TRUE(run.recorder.hadSecondPass);
        EXPECT_EQ(run.recorder.finalImage.size(), newSize);
    }
    ASSERT_TRUE(run.waitForReblurs());
    // A dropped request gets no answer at all, unlike a request without a result, which gets a
    // null image.
    EXPECT_TRUE(run.recorder.reblurs.empty());
}

INSTANTIATE_TEST_SUITE_P(Interruptions, ReblurInterrupted,
                         ::testing::Values(Interruption::Cancel, Interruption::NewRun),
                         [](const auto& info) {
                             return info.param == Interruption::Cancel ? "Cancel" : "NewRun";
                         });

namespace {

enum class Thrown { BadAlloc, OpenCVNoMemory, OpenCVOther, NoThreadInOpenCV };

struct FailingStep {
    const char* name;
    CutoutEngine::Step step;
    Thrown thrown;
    // The reason the runner is expected to give for the thrown exception.
    WorkFailure reported;
};

// gtest finds this by argument-dependent lookup and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const FailingStep& c, std::ostream* os) {
    *os << c.name;
}

// Every path throws, as [[noreturn]] demands: OpenCVOther leaves the switch for the last CV_Error,
// and so would a value outside the enum.
[[noreturn]] void throwIt(Thrown thrown) {
    switch (thrown) {
    case Thrown::BadAlloc:
        throw std::bad_alloc();
    case Thrown::OpenCVNoMemory:
        // A cv::Exception, not a std::bad_alloc, yet the cases below expect it to be reported as
        // OutOfMemory too; only its error code tells it from other OpenCV errors.
        CV_Error(cv::Error::StsNoMem, "out of memory");
    case Thrown::OpenCVOther:
        break;
    case Thrown::NoThreadInOpenCV: // as OpenCV's thread pool throws it
        throw std::runtime_error("pthread_create has failed: Resource temporarily unavailable");
    }
    CV_Error(cv::Error::StsBadArg, "refused");
}

class FailedStep : public ::testing::TestWithParam<FailingStep> {};

// Thrown on a worker, these would end the process; the run ends instead,
// once, without a result, and says why.
TEST_P(FailedStep, EndsTheRunWithoutAResult) {
    const FailingStep& c = GetParam();
    CutoutRunner runner;
    Recorder recorder;
    recorder.follow(runner);
    // Set before the run starts so that the first pass meets it too. The hook refers to the test
    // parameter, which gtest keeps until the test is over.
    runner.engine()->setStepHook([&c](CutoutEngine::Step step) {
        if (step == c.step)
            throwIt(c.thrown);
    });
    runner.startRun(TestImages::discScene(kTiledSize), TestImages::discSceneMarks(kTiledSize));
    ASSERT_TRUE(recorder.waitForFinish());
    QCoreApplication::processEvents(); // a second finish would show now

    EXPECT_EQ(recorder.finishes, 1);
    // Exactly one report is allowed, even if several tiles run into the exception.
    EXPECT_EQ(recorder.failures, std::vector<WorkFailure>{c.reported});
    // A failing tile or assembly comes after the first cut-out was delivered, so the recorder
    // falls back to that image. A failing first pass leaves nothing: no second pass, and both
    // images null.
    EXPECT_EQ(recorder.hadSecondPass, c.step != CutoutEngine::Step::FirstPass);
    EXPECT_EQ(recorder.firstImage.isNull(), c.step == CutoutEngine::Step::FirstPass);
    EXPECT_TRUE(recorder.hadSecondPass ? recorder.finalImage == recorder.firstImage
                                       : recorder.finalImage.isNull());
}

using Step = CutoutEngine::Step;
// The names become part of the test names, where gtest accepts no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Steps, FailedStep,
    ::testing::Values(
        FailingStep{"FirstPassBadAlloc", Step::FirstPass, Thrown::BadAlloc,
                    WorkFailure::OutOfMemory},
        FailingStep{"FirstPassOpenCV", Step::FirstPass, Thrown::OpenCVOther, WorkFailure::Other},
        FailingStep{"TileWithoutThread", Step::Tile, Thrown::NoThreadInOpenCV, WorkFailure::Other},
        FailingStep{"TileOpenCVNoMemory", Step::Tile, Thrown::OpenCVNoMemory,
                    WorkFailure::OutOfMemory},
        FailingStep{"AssemblyBadAlloc", Step::Assembly, Thrown::BadAlloc,
                    WorkFailure::OutOfMemory}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

} // namespace tessivo
