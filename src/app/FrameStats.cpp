#include "app/FrameStats.h"

#include "app/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/WorkClock.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace bf::app {
namespace {

bool IsLevel(const Scene& scene) { return scene.name().rfind("Level_", 0) == 0; }

} // namespace

FrameStats& FrameStats::Install(Engine& engine) {
    auto& stats = engine.AddSubsystem(std::make_unique<FrameStats>());
    stats.mUpdateMs.reserve(1 << 16); // so that counting frames allocates nothing for a long while
    return stats;
}

void FrameStats::BeginFrame() {
    if (mAllocationsAtFirstFrame < 0)
        mAllocationsAtFirstFrame = AllocationCount();
    mFrameCpuStart = WorkClock::NowMs();
    mFrameWallStart = Clock::now();
}

void FrameStats::AfterRoutines() {
    mPreviousRoutinesDone = mRoutinesDone;
    mRoutinesDone = Clock::now();
}

void FrameStats::Render() {
    mUpdateMs.push_back(WorkClock::NowMs() - mFrameCpuStart);
    mUpdateWallMs += std::chrono::duration<double, std::milli>(Clock::now() - mFrameWallStart).count();
}

void FrameStats::EndFrame() { TrackLevel(); }

void FrameStats::TrackLevel() {
    const Scene* level = nullptr;
    for (int i = 0; i < SceneManager::sceneCount() && level == nullptr; ++i)
        if (const Scene* scene = SceneManager::GetSceneAt(i); scene != nullptr && IsLevel(*scene))
            level = scene;
    if (level != mLevel && level != nullptr) {
        // The scene appeared in this frame's scene work; it was asked for after the routines of
        // the frame before (or of this one, when it was loaded at once).
        mStarting = level;
        mStartingSince = mPreviousRoutinesDone != Clock::time_point{} ? mPreviousRoutinesDone : mRoutinesDone;
    }
    mLevel = level;
    if (mStarting != nullptr && mStarting == level && SceneManager::GetActiveScene() == level) {
        mLevelStartMs = std::chrono::duration<double, std::milli>(Clock::now() - mStartingSince).count();
        mStarting = nullptr;
    }
}

std::string FrameStats::Line() const {
    int64_t now = AllocationCount(); // before the copy below allocates
    std::vector<double> sorted = mUpdateMs;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0.0, p99 = 0.0;
    if (!sorted.empty()) {
        for (double ms : sorted)
            mean += ms;
        mean /= static_cast<double>(sorted.size());
        auto rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
        p99 = sorted[std::max<size_t>(rank, 1) - 1];
    }
    double allocsPerFrame = -1.0;
    if (now >= 0 && mAllocationsAtFirstFrame >= 0 && !sorted.empty())
        allocsPerFrame = static_cast<double>(now - mAllocationsAtFirstFrame) / static_cast<double>(sorted.size());
    const double wallMean = sorted.empty() ? 0.0 : mUpdateWallMs / static_cast<double>(sorted.size());
    return fmt::format("stats: frames={} update_ms_mean={:.3f} update_ms_p99={:.3f} level_start_ms={:.2f} allocs_per_frame={:.1f} "
                       "update_wall_ms_mean={:.3f}",
                       sorted.size(), mean, p99, mLevelStartMs, allocsPerFrame, wallMean);
}

} // namespace bf::app
