#include "engine/core/FrameClock.h"

#include <algorithm>

namespace bf {

FrameClock::FrameClock(bool headless) : mHeadless(headless) { mStartClock = mLastClock = std::chrono::steady_clock::now(); }

void FrameClock::BeginFrame() {
    if (mFrameCount > 0) {
        if (mHeadless) {
            mUnscaledDeltaTime = mHeadlessDelta;
        } else {
            auto now = std::chrono::steady_clock::now();
            double real = std::chrono::duration<double>(now - mLastClock).count();
            mLastClock = now;
            mUnscaledDeltaTime = static_cast<float>(std::clamp(real, 1e-4, 0.1));
        }
        // At a scale of 1 the product is exact: ordinary frames keep their bits.
        mDeltaTime = mUnscaledDeltaTime * mTimeScale;
        mTime += mDeltaTime;
    } else {
        mLastClock = std::chrono::steady_clock::now();
        mUnscaledDeltaTime = mHeadless ? mHeadlessDelta : 1.0f / 60.0f;
        mDeltaTime = mUnscaledDeltaTime * mTimeScale;
    }
    ++mFrameCount;
}

void FrameClock::SetTimeScale(float scale) { mTimeScale = std::clamp(scale, 0.0f, 1.0f); }

int FrameClock::TakeFixedSteps() {
    mFixedAccumulator += mDeltaTime;
    int steps = 0;
    while (mFixedAccumulator + 1e-7 >= cFixedDeltaTime && steps < cMaxFixedSteps) {
        mFixedAccumulator -= cFixedDeltaTime;
        ++steps;
    }
    // A frame that hit the cap drops the backlog rather than spiralling.
    if (steps == cMaxFixedSteps)
        mFixedAccumulator = std::min(mFixedAccumulator, static_cast<double>(cFixedDeltaTime));
    return steps;
}

double FrameClock::realtimeSinceStartup() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - mStartClock).count();
}

} // namespace bf
