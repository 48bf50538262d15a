#include "engine/core/ParallelJobs.h"

#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace bf {

void RunParallelJobs(size_t count, const std::function<void(size_t)>& job) {
#if BF_NO_THREADS
    for (size_t i = 0; i < count; ++i)
        job(i);
#else
    std::mutex mutex;
    std::exception_ptr failure;
    std::vector<std::thread> workers;
    workers.reserve(count);
    for (size_t i = 0; i < count; ++i)
        workers.emplace_back([&, i] {
            try {
                job(i);
            } catch (...) {
                std::lock_guard lock(mutex);
                if (!failure)
                    failure = std::current_exception();
            }
        });
    for (auto& worker : workers)
        worker.join();
    if (failure)
        std::rethrow_exception(failure);
#endif
}

} // namespace bf
