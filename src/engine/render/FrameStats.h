#pragma once

#include <chrono>

namespace bf {

/// What the renderer counts while it draws one frame (renderer-internal).
struct FrameStats {
    int drawCalls = 0;
    int instances = 0;
    double submitSeconds = 0.0; ///< CPU seconds gathering and issuing the frame
    double gatherSeconds = 0.0; ///< the engine's own part of that, without the driver's
};

/// Adds the CPU time of its scope to a total: times the engine's own work inside a frame.
class GatherTimer {
public:
    explicit GatherTimer(double& total) : mTotal(total) {}
    ~GatherTimer() { mTotal += std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count(); }
    GatherTimer(const GatherTimer&) = delete;
    GatherTimer& operator=(const GatherTimer&) = delete;

private:
    double& mTotal;
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
};

} // namespace bf
