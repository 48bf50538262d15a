#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace bf {

class Transform;
struct TweenState;

/// A handle to a running tween; its setters chain. A handle of a finished tween does nothing.
class TweenHandle {
public:
    /// A handle to nothing.
    TweenHandle() = default;
    /// A handle to a tween the tween system runs.
    explicit TweenHandle(std::weak_ptr<TweenState> state) : mState(std::move(state)) {}

    /// Tags the tween so that `Tween::Kill` and `Tween::IsTweening` find it.
    TweenHandle& SetId(const std::string& id);
    /// Default `Ease::OutQuad`.
    TweenHandle& SetEase(Ease ease);
    /// Runs once when the tween reaches its end (not when killed without completing).
    TweenHandle& OnComplete(std::function<void()> callback);
    /// Seconds of game time before the tween starts; its start value is read then.
    TweenHandle& SetDelay(float seconds);
    /// The tween stops silently once this object is destroyed.
    TweenHandle& SetTarget(Object* owner);
    /// Stops this tween, jumping to the end (and calling back) when `complete`.
    void Kill(bool complete = false);
    /// Running or waiting for its delay.
    bool IsActive() const;

private:
    std::weak_ptr<TweenState> mState;
};

/// Tweens on game time, advanced once a frame by the tween system. A tween started before the
/// frame's tween step advances in that step already: a 1-second tween started in the Update of
/// frame N at 60 frames a second ends, and calls back, in frame N + 59.
class Tween {
public:
    /// Animates a float from its value at start (read through `getter`) to `endValue` over
    /// `duration` seconds, writing every step through `setter`.
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    /// Moves a transform to a world position over `duration` seconds; stops if the transform's object is destroyed.
    static TweenHandle Move(Transform& transform, const glm::vec3& worldPosition, float duration);
    /// Stops every tween with this id; returns how many. With `complete`, each jumps to its end and calls back.
    static int Kill(const std::string& id, bool complete = false);
    /// True while a tween with this id runs or waits.
    static bool IsTweening(const std::string& id);
    /// Tweens running or waiting.
    static int activeCount();
    /// Stops every tween without completing it.
    static void KillAll();
};

} // namespace bf
