#include "engine/core/CallbackList.h"

#include "engine/core/Behaviour.h"

#include <algorithm>

namespace bf {
namespace {

uint8_t BitIndex(uint8_t bit) {
    uint8_t index = 0;
    while ((bit >> (index + 1)) != 0)
        ++index;
    return index;
}

} // namespace

CallbackList::CallbackList(uint8_t bit)
    : mBit(bit), mListedBit(static_cast<uint8_t>(1u << (2 * BitIndex(bit)))), mJoiningBit(static_cast<uint8_t>(2u << (2 * BitIndex(bit)))) {}

bool CallbackList::Before(const Behaviour* a, const Behaviour* b) {
    return a->mExecutionOrder != b->mExecutionOrder ? a->mExecutionOrder < b->mExecutionOrder : a->mSequence < b->mSequence;
}

void CallbackList::Refresh(Behaviour& b) {
    const bool held = (b.mListed & (mListedBit | mJoiningBit)) != 0;
    if (!Due(b)) {
        mStale = mStale || held;
        return;
    }
    if (held)
        return;
    b.mListed |= mJoiningBit;
    mJoining.push_back(&b);
    // Its place is still ahead of the running pass: it is called in this one too.
    if (mRunning && mAt != nullptr && Before(mAt, &b)) {
        mPassJoiners.push_back(&b);
        std::push_heap(mPassJoiners.begin(), mPassJoiners.end(), [](const Behaviour* x, const Behaviour* y) { return Before(y, x); });
    }
}

// The earlier of the next entry and the first behaviour that joined the running pass.
Behaviour* CallbackList::NextWithJoiners(size_t& i) {
    if (i < mEntries.size() && !Before(mPassJoiners.front(), mEntries[i]))
        return mEntries[i++];
    std::pop_heap(mPassJoiners.begin(), mPassJoiners.end(), [](const Behaviour* x, const Behaviour* y) { return Before(y, x); });
    Behaviour* b = mPassJoiners.back();
    mPassJoiners.pop_back();
    return b;
}

// Between passes only: drops what is no longer due and merges in what became due.
void CallbackList::Compact() {
    if (mStale) {
        std::erase_if(mEntries, [this](Behaviour* b) {
            if (Due(*b))
                return false;
            b->mListed &= static_cast<uint8_t>(~mListedBit);
            return true;
        });
        mStale = false;
    }
    if (mJoining.empty())
        return;
    const auto old = static_cast<std::ptrdiff_t>(mEntries.size());
    for (Behaviour* b : mJoining) {
        b->mListed &= static_cast<uint8_t>(~mJoiningBit);
        if (Due(*b)) {
            b->mListed |= mListedBit;
            mEntries.push_back(b);
        }
    }
    mJoining.clear();
    std::sort(mEntries.begin() + old, mEntries.end(), Before);
    std::inplace_merge(mEntries.begin(), mEntries.begin() + old, mEntries.end(), Before);
}

void CallbackList::DropDestroyed() {
    auto dead = [](const Behaviour* b) { return b->IsDestroyed(); };
    std::erase_if(mEntries, dead);
    std::erase_if(mJoining, dead);
}

void CallbackList::Clear() {
    mEntries.clear();
    mJoining.clear();
    mPassJoiners.clear();
    mStale = false;
}

} // namespace bf
