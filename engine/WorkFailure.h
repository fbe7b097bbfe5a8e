#pragma once

#include <opencv2/core.hpp>

#include <atomic>
#include <exception>
#include <new>
#include <type_traits>

namespace tessivo {

// Why a worker step gave up instead of finishing, or never began (no thread
// could be started for it).
enum class WorkFailure { None, OutOfMemory, NoThread, Other };

// Runs `work` and returns its result, or an empty one when it throws (OpenCV,
// the allocator, or OpenCV's own thread pool when it cannot start a thread):
// an exception that leaves a worker thread ends the whole process. The first
// failure is kept in `failure`.
template <class Work>
auto guardedWork(Work&& work, std::atomic<WorkFailure>& failure) -> decltype(work()) {
    WorkFailure seen = WorkFailure::None;
    try {
        return work();
    } catch (const std::bad_alloc&) {
        seen = WorkFailure::OutOfMemory;
    } catch (const cv::Exception& error) {
        seen = error.code == cv::Error::StsNoMem ? WorkFailure::OutOfMemory : WorkFailure::Other;
    } catch (const std::exception&) {
        seen = WorkFailure::Other;
    }
    WorkFailure none = WorkFailure::None;
    failure.compare_exchange_strong(none, seen);
    if constexpr (!std::is_void_v<decltype(work())>)
        return {};
}

} // namespace tessivo
