#pragma once

namespace bf {

/// Frame timing of the running engine.
class Time {
public:
    /// Seconds the last frame took (fixed 1/60 s when headless).
    static float deltaTime();
    /// Seconds of game time since start, at the beginning of this frame.
    static float time();
    /// The fixed physics step, 0.02 s.
    static float fixedDeltaTime();
    /// Frames begun since start.
    static int frameCount();
    /// Real seconds since the engine started.
    static double realtimeSinceStartup();
};

} // namespace bf
