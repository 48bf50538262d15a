#include "engine/core/MainThreadDispatcher.h"

#include "engine/core/Log.h"

#include <deque>
#include <mutex>

namespace bf {
namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> actions;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

} // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    std::lock_guard lock(TheQueue().mutex);
    TheQueue().actions.push_back(std::move(action));
}

void MainThreadDispatcher::Drain() {
    std::unique_lock lock(TheQueue().mutex);
    // Most frames have nothing queued, and even an empty deque allocates its map.
    if (TheQueue().actions.empty())
        return;
    std::deque<std::function<void()>> actions;
    actions.swap(TheQueue().actions);
    lock.unlock();
    for (auto& action : actions) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Errorf("exception in a main-thread action: {}", e.what());
        }
    }
}

void MainThreadDispatcher::Clear() {
    std::lock_guard lock(TheQueue().mutex);
    TheQueue().actions.clear();
}

size_t MainThreadDispatcher::PendingCount() {
    std::lock_guard lock(TheQueue().mutex);
    return TheQueue().actions.size();
}

} // namespace bf
