#include "shooting/TraceCursor.h"

namespace bf {

TraceCursor::TraceCursor(const ShotTrace& trace) : mTrace(trace) { Rewind(); }

void TraceCursor::Rewind() {
    mHeld.assign(mTrace.bodyCount(), Shown{});
    for (size_t i = 0; i < mTrace.bodyCount(); ++i)
        mHeld[i].pose = mTrace.body(i).origin;
    mNext = 0;
    mTime = 0.0f;
}

void TraceCursor::Seek(float seconds) {
    if (seconds < mTime || mHeld.size() > mTrace.bodyCount())
        Rewind();
    // Bodies that joined a trace still being taken stand at their origin until their first
    // entry, which lies after every sample applied so far.
    for (size_t i = mHeld.size(); i < mTrace.bodyCount(); ++i)
        mHeld.push_back({mTrace.body(i).origin, true});
    mTime = seconds;
    for (; mNext < mTrace.sampleCount() && mTrace.sample(mNext).time <= seconds; ++mNext)
        for (const ShotTrace::Entry& entry : mTrace.entries(mTrace.sample(mNext))) {
            Shown& held = mHeld[entry.body];
            held.pose = ShotTrace::Decode(entry);
            held.visible = (entry.flags & ShotTrace::cHidden) == 0;
        }
    mShown = mHeld;
    for (size_t i = 0; i < mShown.size(); ++i)
        if (mTrace.body(i).ball && mTrace.body(i).since > seconds)
            mShown[i].visible = false; // not launched yet (a block stood there all along)
    if (mNext >= mTrace.sampleCount())
        return;
    // Between two samples each body that moves in the next one is eased towards it.
    const ShotTrace::Sample& next = mTrace.sample(mNext);
    float from = mNext == 0 ? 0.0f : mTrace.sample(mNext - 1).time;
    float span = next.time - from;
    float share = span > 0.0f ? glm::clamp((seconds - from) / span, 0.0f, 1.0f) : 1.0f;
    for (const ShotTrace::Entry& entry : mTrace.entries(next)) {
        if ((entry.flags & ShotTrace::cHidden) != 0)
            continue;
        Shown& shown = mShown[entry.body];
        TracePose to = ShotTrace::Decode(entry);
        shown.pose.position = glm::mix(shown.pose.position, to.position, share);
        shown.pose.rotation = glm::slerp(shown.pose.rotation, to.rotation, share);
    }
}

} // namespace bf
