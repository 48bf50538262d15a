#pragma once

namespace bf {

/// Frame timing of the running engine.
class Time {
public:
    /// Seconds the last frame took (fixed 1/60 s when headless).
    static float deltaTime();
    /// Seconds the last frame took whatever the time scale (fixed 1/60 s when headless).
    static float unscaledDeltaTime();
    /// Game seconds per second of frames: 1 normally, below 1 in slow motion. Physics, tweens,
    /// timers and particles all follow it; the fixed step itself stays 0.02 s of game time.
    static float timeScale();
    /// Sets the time scale from the next frame on (clamped to [0, 1]).
    static void SetTimeScale(float scale);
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
