#pragma once

#include "shooting/ShotTrace.h"

#include <vector>

namespace bf {

/// Reads a shot trace back at any time after the release: each body's pose, interpolated
/// between the samples around that time, and whether it is shown. The trace may still grow
/// while it is read, as long as the cursor stays behind its last sample.
class TraceCursor {
public:
    /// One body as shown at the cursor's time.
    struct Shown {
        TracePose pose;
        bool visible = true;
    };

    explicit TraceCursor(const ShotTrace& trace);

    /// Moves to `seconds` after the release (forwards in steps, backwards from the start).
    void Seek(float seconds);
    /// Every body of the trace at the current time, by body index.
    const std::vector<Shown>& shown() const { return mShown; }
    float time() const { return mTime; }

private:
    void Rewind();

    const ShotTrace& mTrace;
    std::vector<Shown> mHeld;  // poses after the last applied sample
    std::vector<Shown> mShown; // mHeld eased towards the next sample
    size_t mNext = 0;          // first sample not yet applied
    float mTime = 0.0f;
};

} // namespace bf
