#pragma once

#include "engine/core/Subsystem.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace bf {

class Engine;
class Scene;
}

namespace bf::app {

/// Figures of a run for `--stats`: the time of each frame's logic and physics (from the start
/// of the frame to the start of drawing; CPU time natively, wall time in the browser, and wall
/// time on both to compare them), how long the last level took to start and the heap
/// allocations per frame. Installed before every other subsystem so that its frame hook runs
/// first and its draw hook runs before the renderer's.
class FrameStats : public Subsystem {
public:
    /// Plugs the counter into the engine; install it first.
    static FrameStats& Install(Engine& engine);

    void BeginFrame() override;
    void AfterRoutines() override;
    void Render() override;
    void EndFrame() override;

    /// Frames counted so far.
    int frames() const { return static_cast<int>(mUpdateMs.size()); }
    /// Milliseconds from the last level scene's load request to the end of its first frame as
    /// the active scene; 0 when no level has started.
    double levelStartMs() const { return mLevelStartMs; }
    /// The one `stats:` line printed at exit.
    std::string Line() const;

private:
    using Clock = std::chrono::steady_clock;

    void TrackLevel();

    std::vector<double> mUpdateMs;
    double mFrameCpuStart = 0.0;
    double mUpdateWallMs = 0.0; // summed
    Clock::time_point mFrameWallStart{};
    int64_t mAllocationsAtFirstFrame = -1;
    Clock::time_point mRoutinesDone{};      // this frame's routines ran: a load asked for there runs next frame
    Clock::time_point mPreviousRoutinesDone{};
    const Scene* mLevel = nullptr;          // the level scene present at the end of the last frame
    const Scene* mStarting = nullptr;       // loaded, not yet the active scene
    Clock::time_point mStartingSince{};
    double mLevelStartMs = 0.0;
};

} // namespace bf::app
