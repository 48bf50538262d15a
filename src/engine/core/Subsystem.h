#pragma once

namespace bf {

/// A part of the engine that the frame loop drives (physics, renderer, input, tweens), or a
/// system of one scene (its own physics world, a structure's settling pass), which lives and
/// goes with its scene. Each hook runs at its fixed place in the frame order: the engine's
/// subsystems first, in plug-in order, then each loaded scene's systems, scene by scene.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// Start of the frame: read input.
    virtual void BeginFrame() {}
    /// The fixed steps of a frame: `steps` of `dt` seconds by the engine's clock, from a frame of
    /// `frameDelta` game seconds. By default each is a `FixedStep`; a part that keeps its own
    /// clock of fixed steps (a physics world) counts them itself.
    virtual void FixedSteps(float frameDelta, int steps, float dt) {
        for (int i = 0; i < steps; ++i)
            FixedStep(dt);
    }
    /// One fixed step of `dt` seconds: physics, then contact callbacks.
    virtual void FixedStep(float dt) {}
    /// After the routines and timed calls: tweens.
    virtual void AfterRoutines() {}
    /// After LateUpdate, before the dispatcher: the per-scene systems' pass.
    virtual void AfterLateUpdate() {}
    /// After LateUpdate and the dispatcher: draw.
    virtual void Render() {}
    /// Last thing in the frame, after destroys.
    virtual void EndFrame() {}
};

} // namespace bf
