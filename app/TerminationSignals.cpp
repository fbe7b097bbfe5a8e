#include "TerminationSignals.h"

#include "ImageFileIO.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <mutex>
#include <shared_mutex>

#include <csignal>
#include <pthread.h>

namespace tessivo {

namespace {

std::mutex gForwardingLock;
std::function<void(int)> gForwarding;

sigset_t terminationSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

// Ends the process as `signal` ends it by default, so that a shell sees why.
[[noreturn]] void endBy(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(signal);
    std::_Exit(128 + signal);
}

void* waitForSignals(void*) {
    const sigset_t set = terminationSet();
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
    }
    // Held for good: a write under way finishes, no other starts.
    fileWriteLock().lock();
    std::function<void(int)> forward;
    {
        std::lock_guard lock(gForwardingLock);
        forward = gForwarding;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!forward || !app)
        endBy(signal);
    QMetaObject::invokeMethod(
        app,
        [forward, signal] {
            forward(signal);
            endBy(signal);
        },
        Qt::QueuedConnection);
    return nullptr;
}

// The thread only waits: a small stack, which fits where address space is short.
constexpr size_t kWaiterStack = size_t(256) << 10;

} // namespace

void TerminationSignals::install() {
    const sigset_t set = terminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kWaiterStack);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t waiter;
    // Without the thread the signals act as they would by default; the run
    // then most likely fails for want of threads itself.
    if (pthread_create(&waiter, &attributes, waitForSignals, nullptr) != 0)
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    pthread_attr_destroy(&attributes);
}

void TerminationSignals::setForwarding(std::function<void(int)> forward) {
    std::lock_guard lock(gForwardingLock);
    gForwarding = std::move(forward);
}

void TerminationSignals::unblockInChild() {
    sigset_t none;
    sigemptyset(&none);
    pthread_sigmask(SIG_SETMASK, &none, nullptr);
}

} // namespace tessivo
