#pragma once

#include <chrono>

namespace bf {

/// The frame loop's clock: game time, frame delta, frame count, and the fixed steps due.
/// Headless it advances by a set delta per frame, so nothing depends on the machine's speed.
class FrameClock {
public:
    static constexpr float cFixedDeltaTime = 0.02f; ///< seconds of one fixed step
    static constexpr int cMaxFixedSteps = 5;         ///< fixed steps at most in one frame
    /// Game times this close count as reached (seconds).
    static constexpr double cTimeEpsilon = 1e-9;

    explicit FrameClock(bool headless);

    /// Starts a frame: advances the time by this frame's delta and counts the frame.
    void BeginFrame();
    /// Adds this frame's delta to the fixed-step budget and takes the steps due from it.
    int TakeFixedSteps();

    /// Seconds the current frame advanced the game time by (the frame's length times the time scale).
    float deltaTime() const { return mDeltaTime; }
    /// Seconds the current frame took, whatever the time scale (fixed when headless).
    float unscaledDeltaTime() const { return mUnscaledDeltaTime; }
    /// Game seconds per second of frames: 1 normally, below 1 for slow motion.
    float timeScale() const { return mTimeScale; }
    /// Sets the time scale from the next frame on; clamped to [0, 1].
    void SetTimeScale(float scale);
    /// Seconds of game time since start, at the beginning of this frame.
    double time() const { return mTime; }
    /// Frames begun so far.
    int frameCount() const { return mFrameCount; }
    /// Real seconds since the clock was made.
    double realtimeSinceStartup() const;
    /// Game seconds owed to the physics, less than one fixed step: where this frame falls
    /// between two steps.
    double fixedPhase() const { return mFixedAccumulator; }
    /// Sets the delta of later frames when headless (seconds).
    void SetHeadlessDelta(float seconds) { mHeadlessDelta = seconds; }
    /// Fixed deltas instead of the real clock.
    bool headless() const { return mHeadless; }

private:
    bool mHeadless;
    float mDeltaTime = 0.0f;
    float mUnscaledDeltaTime = 0.0f;
    float mTimeScale = 1.0f;
    float mHeadlessDelta = 1.0f / 60.0f;
    double mTime = 0.0;
    double mFixedAccumulator = 0.0;
    int mFrameCount = 0;
    std::chrono::steady_clock::time_point mStartClock;
    std::chrono::steady_clock::time_point mLastClock;
};

} // namespace bf
