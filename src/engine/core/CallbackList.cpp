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

void CallbackList::Refresh(Behaviour& b) {
    if (!Due(b)) {
        if ((b.mListed & mListedBit) != 0)
            mLeaving.push_back(&b);
        return;
    }
    if ((b.mListed & (mListedBit | mJoiningBit)) != 0)
        return;
    b.mListed |= mJoiningBit;
    mJoining.push_back(&b);
    // Its place is still ahead of the running pass: it is called in this one too.
    if (mRunning && mAt != nullptr && Before(PlaceOf(mAt), PlaceOf(&b))) {
        mPassJoiners.push_back(PlaceOf(&b));
        std::push_heap(mPassJoiners.begin(), mPassJoiners.end(), Later);
    }
}

// The earlier of the next entry and the first behaviour that joined the running pass.
Behaviour* CallbackList::NextWithJoiners(size_t& i) {
    if (i < mEntries.size() && !Before(mPassJoiners.front(), PlaceOf(mEntries[i])))
        return mEntries[i++];
    std::pop_heap(mPassJoiners.begin(), mPassJoiners.end(), Later);
    Behaviour* b = mPassJoiners.back().behaviour;
    mPassJoiners.pop_back();
    return b;
}

// Between passes only: drops what is no longer due and merges in what became due.
void CallbackList::Compact() {
    DropLeaving();
    if (!mJoining.empty())
        MergeJoining();
}

// A few leave by their places (found by halving), many in one sweep: either way only those
// that left are touched, or every entry once.
void CallbackList::DropLeaving() {
    std::erase_if(mJoining, [](const Behaviour* b) { return b->IsDestroyed(); });
    if (mLeaving.empty())
        return;
    if (mLeaving.size() * 16 > mEntries.size()) {
        std::erase_if(mEntries, [this](Behaviour* b) {
            if (Due(*b))
                return false;
            b->mListed &= static_cast<uint8_t>(~mListedBit);
            return true;
        });
    } else {
        mLeavingAt.clear();
        for (Behaviour* b : mLeaving) {
            if (Due(*b) || (b->mListed & mListedBit) == 0)
                continue; // due again, or already gone
            b->mListed &= static_cast<uint8_t>(~mListedBit);
            auto at = std::lower_bound(mEntries.begin(), mEntries.end(), PlaceOf(b),
                                       [](Behaviour* e, const Placed& p) { return Before(PlaceOf(e), p); });
            mLeavingAt.push_back(static_cast<size_t>(at - mEntries.begin()));
        }
        for (size_t at : mLeavingAt)
            mEntries[at] = nullptr;
        std::erase(mEntries, nullptr);
    }
    mLeaving.clear();
}

void CallbackList::MergeJoining() {
    std::vector<Placed>& joining = mSortBuffer;
    joining.clear();
    for (Behaviour* b : mJoining) {
        b->mListed &= static_cast<uint8_t>(~mJoiningBit);
        if (Due(*b)) {
            b->mListed |= mListedBit;
            joining.push_back(PlaceOf(b));
        }
    }
    mJoining.clear();
    std::sort(joining.begin(), joining.end(), Before);
    // Each joiner's place is found by halving, so the entries between are copied, not read.
    std::vector<Behaviour*>& merged = mMergeBuffer;
    merged.clear();
    merged.reserve(mEntries.size() + joining.size());
    auto from = mEntries.begin();
    for (const Placed& p : joining) {
        auto at = std::upper_bound(from, mEntries.end(), p, [](const Placed& q, Behaviour* e) { return Before(q, PlaceOf(e)); });
        merged.insert(merged.end(), from, at);
        merged.push_back(p.behaviour);
        from = at;
    }
    merged.insert(merged.end(), from, mEntries.end());
    mEntries.swap(merged);
}

void CallbackList::Clear() {
    mEntries.clear();
    mJoining.clear();
    mPassJoiners.clear();
    mLeaving.clear();
}

} // namespace bf
