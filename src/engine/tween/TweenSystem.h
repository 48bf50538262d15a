#pragma once

#include "engine/core/Subsystem.h"

#include <memory>
#include <vector>

namespace bf {

class Engine;

struct TweenState;

/// The engine subsystem that advances tweens by the frame's game time at the tween step of the
/// frame (after routines and timed calls, before LateUpdate).
class TweenSystem : public Subsystem {
public:
    /// Creates the subsystem and plugs it in; only one may exist at a time.
    static TweenSystem& Install(Engine& engine);
    /// The installed system; throws when there is none.
    static TweenSystem& Instance();
    static bool Exists();

    TweenSystem();
    /// Running tweens end without calling back.
    ~TweenSystem() override;

    /// The frame's tween step.
    void AfterRoutines() override;
    /// Advances every tween by `seconds` (the frame's delta when called by the engine).
    void Step(float seconds);

    // Used by Tween.
    void Add(std::shared_ptr<TweenState> state);
    /// Every tween, those started during this step included.
    std::vector<std::shared_ptr<TweenState>> All() const;

private:
    std::vector<std::shared_ptr<TweenState>> mTweens;
    std::vector<std::shared_ptr<TweenState>> mAdded; // started during a step; join the next one
    bool mStepping = false;
};

} // namespace bf
