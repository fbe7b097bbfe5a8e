#include "LatestJob.h"

#include <QCoreApplication>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace tessivo {

namespace {

constexpr int kTimeoutMs = 30000;

// A job that says when it has started and then holds its thread until let go.
struct Gate {
    QSemaphore started;
    QSemaphore open;
    auto job(int value) {
        return [this, value] {
            started.release();
            open.acquire();
            return value;
        };
    }
    bool waitUntilStarted() { return started.tryAcquire(1, kTimeoutMs); }
};

// Owns its job, as the editor's objects do, and keeps what reaches it.
struct Receiver : QObject {
    LatestJob<int> job;
    QList<int> results;
    void run(std::function<int()> work) {
        job.run(std::move(work), [this](int result) { results << result; });
    }
};

// Every job has ended and every answer of theirs has been handed out.
bool settle() {
    const bool done = backgroundPool().waitForDone(kTimeoutMs);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return done;
}

} // namespace

// A newer request wins whichever of the two ends first.
TEST(LatestJobTest, OnlyTheLatestRequestsResultArrives) {
    for (const bool olderEndsFirst : {true, false}) {
        SCOPED_TRACE(olderEndsFirst ? "older ends first" : "older ends later");
        Receiver receiver;
        Gate older;
        Gate newer;
        receiver.run(older.job(1));
        ASSERT_TRUE(older.waitUntilStarted());
        receiver.run(newer.job(2));
        ASSERT_TRUE(newer.waitUntilStarted());
        (olderEndsFirst ? older : newer).open.release();
        (olderEndsFirst ? newer : older).open.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !receiver.results.isEmpty(); }, kTimeoutMs));
        ASSERT_TRUE(settle());
        EXPECT_EQ(receiver.results, QList<int>({2}));
        EXPECT_FALSE(receiver.job.isRunning());
    }
}

TEST(LatestJobTest, ACancelledRequestsResultNeverArrives) {
    Receiver receiver;
    Gate gate;
    receiver.run(gate.job(1));
    ASSERT_TRUE(gate.waitUntilStarted());
    EXPECT_TRUE(receiver.job.isRunning());
    receiver.job.cancel();
    gate.open.release();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(receiver.results.isEmpty());
    EXPECT_FALSE(receiver.job.isRunning());
}

// Each way of running, with its receiver gone before the job ends.
TEST(LatestJobTest, AReceiverDestroyedMeanwhileGetsNothing) {
    QList<int> delivered;
    Gate latest;
    auto receiver = std::make_unique<Receiver>();
    receiver->job.run(latest.job(1), [&](int result) { delivered << result; });
    Gate single;
    auto other = std::make_unique<QObject>();
    runInBackground(other.get(), single.job(2), [&](int result) { delivered << result; });
    ASSERT_TRUE(latest.waitUntilStarted());
    ASSERT_TRUE(single.waitUntilStarted());
    receiver.reset();
    other.reset();
    latest.open.release();
    single.open.release();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(delivered.isEmpty());
}

// Jobs run off the main thread, and not on Qt's global pool, which painting
// waits on: they go on while every thread of that pool is busy.
TEST(LatestJobTest, JobsRunBesideABusyGlobalPoolAndAnswerOnTheMainThread) {
    QThreadPool* global = QThreadPool::globalInstance();
    Gate busy;
    const int threads = global->maxThreadCount();
    for (int i = 0; i < threads; ++i)
        global->start([&busy] { busy.job(0)(); });
    ASSERT_TRUE(busy.started.tryAcquire(threads, kTimeoutMs));

    QThread* jobThread = nullptr;
    QThread* answerThread = nullptr;
    Receiver receiver;
    receiver.job.run(
        [&] {
            jobThread = QThread::currentThread();
            return 1;
        },
        [&](int) { answerThread = QThread::currentThread(); });
    QThread* single = nullptr;
    QObject context;
    runInBackground(
        &context, [] { return 1; }, [&](int) { single = QThread::currentThread(); });
    const bool answered = QTest::qWaitFor([&] { return answerThread && single; }, kTimeoutMs);
    busy.open.release(threads);
    global->waitForDone(kTimeoutMs);
    ASSERT_TRUE(answered);
    EXPECT_NE(jobThread, QCoreApplication::instance()->thread());
    EXPECT_EQ(answerThread, QCoreApplication::instance()->thread());
    EXPECT_EQ(single, QCoreApplication::instance()->thread());
}

// When jobs wait for a thread, one the user waits for goes before a speculative one.
TEST(LatestJobTest, AnAwaitedJobGoesBeforeASpeculativeOne) {
    QThreadPool& pool = backgroundPool();
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    QObject context;
    Gate blocker;
    runInBackground(&context, blocker.job(0), [](int) {});
    ASSERT_TRUE(blocker.waitUntilStarted());
    QMutex lock;
    QList<int> order;
    auto record = [&](int which) {
        return [&, which] {
            const QMutexLocker locker(&lock);
            order << which;
            return which;
        };
    };
    runInBackground(
        &context, record(1), [](int) {}, JobPriority::Speculative);
    runInBackground(
        &context, record(2), [](int) {}, JobPriority::Awaited);
    blocker.open.release();
    const bool done = settle();
    pool.setMaxThreadCount(threads);
    ASSERT_TRUE(done);
    EXPECT_EQ(order, QList<int>({2, 1}));
}

// The probe starts a long job and ends its application at once: the end must
// wait for the job, which prints before the probe's last line.
TEST(LatestJobTest, TheApplicationsEndWaitsForRunningWork) {
    QProcess probe;
    probe.start(QStringLiteral(TESSIVO_END_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(kTimeoutMs));
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_EQ(probe.readAllStandardOutput().toStdString(), "job finished\napplication ended\n");
}

} // namespace tessivo
