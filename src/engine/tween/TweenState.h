#pragma once

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

#include <exception>
#include <functional>
#include <string>

namespace bf {

/// One tween as the tween system runs it (internal to the tween folder).
struct TweenState {
    std::string id;
    Ease ease = Ease::OutQuad;
    float duration = 0.0f;
    float delay = 0.0f;
    double elapsed = 0.0;     // seconds since created, delay included
    bool started = false;     // start value read
    bool finished = false;    // completed or killed
    bool hasOwner = false;
    Ref<Object> owner;
    std::function<void()> begin;       // reads the start value
    std::function<void(float)> apply;  // writes the value at an eased fraction 0..1
    std::function<void()> complete;

    /// Still to run: not finished and its owner (if any) alive.
    bool alive() const { return !finished && (!hasOwner || static_cast<bool>(owner)); }
};

/// Runs a tween's callback; an exception is logged with the tween's id and reported as false.
template <typename F>
bool TweenGuarded(const TweenState& tween, const char* what, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Log::Errorf("exception in tween '{}' {}: {}", tween.id, what, e.what());
    } catch (...) {
        Log::Errorf("exception in tween '{}' {}: unknown exception", tween.id, what);
    }
    return false;
}

} // namespace bf
