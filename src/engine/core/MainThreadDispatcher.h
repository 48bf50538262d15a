#pragma once

#include <functional>

namespace bf {

/// Hands work from any thread to the main thread: a locked queue drained once a frame.
class MainThreadDispatcher {
public:
    /// Queues an action; safe from any thread.
    static void Enqueue(std::function<void()> action);
    /// Runs the queued actions on the calling (main) thread, in order; actions queued while
    /// draining wait for the next frame.
    static void Drain();
    /// Drops everything queued.
    static void Clear();
    static size_t PendingCount();
};

} // namespace bf
