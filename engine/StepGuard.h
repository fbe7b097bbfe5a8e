#pragma once

#include "WorkFailure.h"

#include <atomic>
#include <functional>
#include <utility>

namespace tessivo {

// The worker steps of a cut-out run. Each runs guarded (see guardedWork()):
// a step that runs out of memory or that OpenCV refuses ends the run, not the
// process, and the run's first failure is kept. A test makes a step fail by
// throwing from the hook, which is called as each step starts.
class StepGuard {
public:
    enum class Step { FirstPass, Tile, Assembly };

    // On a worker: `work`'s result, or an empty one when it failed.
    template <class Work> auto run(Step step, Work&& work) -> decltype(work()) {
        return guardedWork(
            [&] {
                if (_hook)
                    _hook(step);
                return work();
            },
            _failure);
    }

    WorkFailure failure() const { return _failure.load(); }
    // A failure found outside the steps; the run's first one is kept.
    void fail(WorkFailure failure) {
        WorkFailure none = WorkFailure::None;
        _failure.compare_exchange_strong(none, failure);
    }
    // A new run: no failure yet.
    void reset() { _failure.store(WorkFailure::None); }
    // Set before a run.
    void setHook(std::function<void(Step)> hook) { _hook = std::move(hook); }

private:
    std::atomic<WorkFailure> _failure{WorkFailure::None};
    std::function<void(Step)> _hook;
};

} // namespace tessivo
