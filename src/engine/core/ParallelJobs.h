#pragma once

#include <cstddef>
#include <functional>

namespace bf {

#ifndef BF_NO_THREADS
#define BF_NO_THREADS 0
#endif

/// False where the build has no threads (the browser page, which then needs no cross-origin
/// isolation): what runs on workers natively runs on the calling thread there.
inline constexpr bool cHasThreads = !BF_NO_THREADS;

/// Runs `job(0)` to `job(count - 1)` and returns when all are done: each on its own thread, or
/// one after another where the build has no threads. An exception from a job is thrown here
/// once all have finished.
void RunParallelJobs(size_t count, const std::function<void(size_t)>& job);

} // namespace bf
