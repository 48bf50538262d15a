#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace bf {

namespace {
constexpr size_t cWindow = static_cast<size_t>(Limiter::cLookAheadFrames) + 1;
}

Limiter::Limiter(int channels, int sampleRate, float ceiling)
    : mChannels(std::max(channels, 1)),
      mCeiling(ceiling),
      // Within the look-ahead the gain closes all but e^-8 of its distance to the target.
      mAttack(std::exp(-8.0f / static_cast<float>(cLookAheadFrames))),
      mRelease(std::exp(-1.0f / (cReleaseSeconds * static_cast<float>(std::max(sampleRate, 1))))),
      mDelay(cWindow * static_cast<size_t>(mChannels), 0.0f),
      mMinQueue(cWindow) {}

void Limiter::PushWanted(float wanted) {
    // The frame leaving the delay now is the oldest one the window still holds.
    while (mMinCount > 0 && mMinQueue[mMinHead].frame + cWindow <= mFrame) {
        mMinHead = (mMinHead + 1) % cWindow;
        --mMinCount;
    }
    // Entries that ask for more gain than the new one can never be the minimum again.
    while (mMinCount > 0) {
        size_t last = (mMinHead + mMinCount - 1) % cWindow;
        if (mMinQueue[last].wanted < wanted)
            break;
        --mMinCount;
    }
    mMinQueue[(mMinHead + mMinCount) % cWindow] = {mFrame, wanted};
    ++mMinCount;
}

void Limiter::Process(float* samples, size_t frames) {
    const auto channels = static_cast<size_t>(mChannels);
    for (size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * channels;
        float loudest = 0.0f;
        for (size_t c = 0; c < channels; ++c)
            loudest = std::max(loudest, std::abs(frame[c]));
        PushWanted(loudest > mCeiling ? mCeiling / loudest : 1.0f);
        float target = WindowMinimum();
        mGain = target + (mGain - target) * (target < mGain ? mAttack : mRelease);

        // The ring slot of this frame holds the frame that came in cLookAheadFrames ago.
        float* slot = mDelay.data() + (mFrame % cWindow) * channels;
        float* oldest = mDelay.data() + ((mFrame + 1) % cWindow) * channels;
        for (size_t c = 0; c < channels; ++c)
            slot[c] = frame[c];
        for (size_t c = 0; c < channels; ++c)
            // The glide leaves a hair of overshoot at the sharpest attacks; the clamp takes it.
            frame[c] = std::clamp(oldest[c] * mGain, -mCeiling, mCeiling);
        ++mFrame;
    }
}

} // namespace bf
