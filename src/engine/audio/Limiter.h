#pragma once

#include <cstddef>
#include <vector>

namespace bf {

/// A look-ahead peak limiter for the final mix: interleaved float frames come out delayed by
/// `cLookAheadFrames` and never beyond ±`ceiling`. The gain glides down over the look-ahead
/// before a peak, so the peak is lowered rather than clipped, and recovers over the release.
/// It allocates nothing while it runs, so it may work on the audio thread.
class Limiter {
public:
    /// −1 dBFS: room for the converters that follow, so nothing after the mix clips.
    static constexpr float cCeiling = 0.8912509f;
    /// 1.5 ms at 44.1 kHz: short enough to go unheard, long enough to ease into a blast.
    static constexpr int cLookAheadFrames = 64;
    static constexpr float cReleaseSeconds = 0.12f;

    Limiter(int channels, int sampleRate, float ceiling = cCeiling);

    /// Limits `frames` interleaved frames in place.
    void Process(float* samples, size_t frames);
    /// The gain applied to the last frame out (1: untouched).
    float gain() const { return mGain; }
    int channels() const { return mChannels; }

private:
    // The smallest gain that any frame in the look-ahead asks for (a monotonic queue).
    void PushWanted(float wanted);
    float WindowMinimum() const { return mMinQueue[mMinHead].wanted; }

    struct Wanted {
        size_t frame;
        float wanted;
    };

    int mChannels;
    float mCeiling;
    float mAttack;  // per-frame factor left of the distance to a lower target
    float mRelease; // the same towards a higher one
    float mGain = 1.0f;
    size_t mFrame = 0;
    std::vector<float> mDelay; // cLookAheadFrames + 1 frames, a ring
    std::vector<Wanted> mMinQueue; // a ring of cLookAheadFrames + 1 entries
    size_t mMinHead = 0;
    size_t mMinCount = 0;
};

} // namespace bf
