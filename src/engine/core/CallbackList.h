#pragma once

#include "engine/core/Behaviour.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bf {

/// The behaviours that one frame callback (Start, Update or LateUpdate) is due on, in callback
/// order: execution order of the type, then creation order. A pass visits only them. One that
/// stops being due is skipped and dropped at the next pass; one that becomes due joins at the
/// next pass, or in the running one when its place comes after the behaviour being called.
class CallbackList {
public:
    /// The list for the callback `bit` (one of Behaviour::cStart, cUpdate, cLateUpdate).
    explicit CallbackList(uint8_t bit);

    /// Takes in a change of whether `behaviour` is due (its `mWants` bit for this callback).
    void Refresh(Behaviour& behaviour);
    /// Calls `call` on each due behaviour, in callback order.
    template <typename F>
    void Run(F&& call) {
        Compact();
        mRunning = true;
        for (size_t i = 0;;) {
            Behaviour* b = nullptr;
            if (!mPassJoiners.empty())
                b = NextWithJoiners(i);
            else if (i < mEntries.size())
                b = mEntries[i++];
            if (b == nullptr)
                break;
            mAt = b;
            if (Due(*b))
                call(*b);
        }
        mRunning = false;
        mPassJoiners.clear();
    }
    /// Forgets the behaviours no longer due, destroyed ones included (before they are freed).
    void DropLeaving();
    /// Forgets every behaviour.
    void Clear();

private:
    // A behaviour with its place, so that sorting a batch need not reach every behaviour.
    struct Placed {
        int order;
        uint64_t sequence;
        Behaviour* behaviour;
    };
    static Placed PlaceOf(Behaviour* b) { return {b->mExecutionOrder, b->mSequence, b}; }
    static bool Before(const Placed& a, const Placed& b) { return a.order != b.order ? a.order < b.order : a.sequence < b.sequence; }
    static bool Later(const Placed& a, const Placed& b) { return Before(b, a); }
    bool Due(const Behaviour& b) const { return (b.mWants & mBit) != 0; }
    Behaviour* NextWithJoiners(size_t& i);
    void Compact();
    void MergeJoining();

    uint8_t mBit;
    uint8_t mListedBit;  // in mEntries
    uint8_t mJoiningBit; // in mJoining
    std::vector<Behaviour*> mEntries;     // sorted
    std::vector<Behaviour*> mJoining;  // became due since the last pass, unsorted
    std::vector<Placed> mPassJoiners;  // heap of those joining the running pass, first on top
    Behaviour* mAt = nullptr;          // the behaviour the running pass reached
    std::vector<Placed> mSortBuffer;   // kept between merges, so that they need not allocate
    std::vector<Behaviour*> mMergeBuffer;
    std::vector<Behaviour*> mLeaving;  // entries that stopped being due (some may be due again)
    std::vector<size_t> mLeavingAt;
    bool mRunning = false;
};

} // namespace bf
