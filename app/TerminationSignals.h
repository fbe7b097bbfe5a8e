#pragma once

#include <functional>

namespace tessivo {

// SIGINT and SIGTERM end tessivo-cutout without leaving a temporary or a
// half-written file. A thread of its own waits for them, lets a file write
// under way finish and starts no other, hands the signal on to a batch's
// photo runs and waits for them, then ends the process by the signal, as
// the signal itself would have.
class TerminationSignals {
public:
    // First thing in main(), before any other thread starts: the signals are
    // then blocked in every thread but the waiting one.
    static void install();
    // Run on the main thread when a signal comes, before the process ends:
    // hands it on to the child processes and waits for them.
    static void setForwarding(std::function<void(int signal)> forward);
    // What a child process starts with: no signal blocked.
    static void unblockInChild();
};

} // namespace tessivo
