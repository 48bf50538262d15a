#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <cstdint>
#include <utility>
#include <variant>

namespace bf {

class AsyncOperation;

/// Names a running routine so that it can be stopped; also awaitable from another routine.
struct RoutineHandle {
    std::shared_ptr<bool> finished;
    uint64_t id = 0;
    bool IsFinished() const { return !finished || *finished; }
};

/// Resume in the next frame, at the routine step.
struct NextFrame {};
/// Resume at the end of this frame, after rendering.
struct EndOfFrame {};
/// Resume once this many seconds of game time have passed.
struct Seconds {
    float seconds;
};
/// Resume in the first frame in which the condition holds.
struct Until {
    std::function<bool()> condition;
};

/// What a suspended routine is waiting for.
using RoutineWait = std::variant<NextFrame, EndOfFrame, Seconds, Until, std::shared_ptr<AsyncOperation>>;

/// A routine: a C++20 coroutine that resumes across frames.
/// Write `co_await NextFrame{}`, `co_await EndOfFrame{}`, `co_await Seconds{0.44f}`,
/// `co_await Until{[&]{ return done; }}` or `co_await operation` inside it.
class Routine {
public:
    struct promise_type {
        RoutineWait wait = NextFrame{};
        double resumeAt = 0.0; // for Seconds: game time at which to resume
        std::exception_ptr error;
        int suspendedFrame = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        template <typename W>
        auto await_transform(W w);
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> handle) : mHandle(handle) {}
    Routine(Routine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            mHandle = std::exchange(other.mHandle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    std::coroutine_handle<promise_type> Release() { return std::exchange(mHandle, {}); }

private:
    void Reset() {
        if (mHandle)
            mHandle.destroy();
        mHandle = {};
    }
    std::coroutine_handle<promise_type> mHandle;
};

/// Records what the routine waits for and suspends it.
struct RoutineAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle);
    void await_resume() const noexcept {}
};

template <typename W>
auto Routine::promise_type::await_transform(W w) {
    if constexpr (std::is_same_v<W, RoutineHandle>)
        return RoutineAwaiter{Until{[finished = w.finished] { return !finished || *finished; }}};
    else if constexpr (std::is_convertible_v<W, std::shared_ptr<AsyncOperation>>)
        return RoutineAwaiter{std::shared_ptr<AsyncOperation>(w)};
    else
        return RoutineAwaiter{std::move(w)};
}


} // namespace bf
