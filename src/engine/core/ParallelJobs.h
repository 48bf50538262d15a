#pragma once

#include <cstddef>
#include <functional>

namespace bf {

/// Runs `job(0)` to `job(count - 1)` and returns when all are done: each on its own thread, or
/// one after another where the build asks for it (the browser, whose threads are web workers
/// made ahead of time). An exception from a job is thrown here once all have finished.
void RunParallelJobs(size_t count, const std::function<void(size_t)>& job);

} // namespace bf
