#include "structure/BlockSettling.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/Scene.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "structure/HitBox.h"
#include "structure/HitBoxContrller.h"
#include "structure/ModelContrller.h"
#include "structure/SettlingSystem.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace bf {
namespace {

constexpr uint8_t cAlive = 1;      // the block is not gone
constexpr uint8_t cActive = 2;     // its behaviour is active and enabled: its step runs
constexpr uint8_t cHasBody = 4;
constexpr uint8_t cKinematic = 8;
constexpr uint8_t cUnlocked = 16;
constexpr uint8_t cMirror = 32;    // its `mIsKinematic`
constexpr uint8_t cLive = 64;      // runs its own step: it rests on blocks not settled here
constexpr uint8_t cSupported = 128; // its supporter list is not empty
constexpr uint8_t cFixed = cAlive | cHasBody | cKinematic;

bool Fixed(uint8_t state) { return (state & cFixed) == cFixed; }

} // namespace

BlockSettling::~BlockSettling() {
    UnwatchAll();
    Leave();
}

void BlockSettling::Join(HitBox& block) {
    if (mReleased || mIndex.contains(&block))
        return;
    if (mSystem == nullptr)
        if (Scene* scene = mOwner.gameObject().scene()) {
            mSystem = &SettlingSystem::Of(*scene);
            mSystem->Add(*this);
        }
    mIndex.emplace(&block, -1);
    mJoining.push_back(&block);
    block.SetLateUpdateWanted(false);
}

int BlockSettling::EntryOf(const HitBox& block) const {
    auto it = mIndex.find(&block);
    return it != mIndex.end() ? it->second : -1;
}

void BlockSettling::Leave(HitBox& block) {
    const int index = EntryOf(block);
    mIndex.erase(&block);
    if (index >= 0) {
        const auto i = static_cast<size_t>(index);
        SetState(i, 0);
        mWatched.Watch(i, nullptr);
        mBlocks[i] = nullptr;
        return;
    }
    std::erase(mJoining, &block);
}

void BlockSettling::SetActive(HitBox& block, bool active) {
    const int index = EntryOf(block);
    if (index < 0)
        return;
    uint8_t& state = mState[static_cast<size_t>(index)];
    state = active ? (state | cActive) : (state & ~cActive);
}

void BlockSettling::Release() {
    if (mReleased)
        return;
    mReleased = true;
    Leave();
    UnwatchAll();
    mIndex.clear();
    // Its blocks are going with it: wake none of them.
    if (mOwner.gameObject().IsDestroyPending())
        return;
    for (HitBox* block : mBlocks)
        if (block != nullptr)
            block->SetLateUpdateWanted(true);
    for (HitBox* block : mJoining)
        block->SetLateUpdateWanted(true);
}

// Out of the scene's system.
void BlockSettling::Leave() {
    if (mSystem != nullptr)
        mSystem->Remove(*this);
    mSystem = nullptr;
}

void BlockSettling::MarkUnlocked(HitBox& block) {
    if (const int index = EntryOf(block); index >= 0)
        mState[static_cast<size_t>(index)] |= cUnlocked;
}

void BlockSettling::OnBodyChanged(Rigidbody&, uint32_t key, bool going) {
    if (key >= mBlocks.size())
        return;
    if (going)
        mWatched.Forget(key);
    else if (key == mSetting)
        return;
    if (mDirtyMark[key] == 0) {
        mDirtyMark[key] = 1;
        mDirty.push_back(key);
    }
}

void BlockSettling::UnwatchAll() {
    mWatched.Resize(0);
    mDirty.clear();
    std::fill(mDirtyMark.begin(), mDirtyMark.end(), 0);
}

void BlockSettling::Run() {
    if (mReleased)
        return;
    if (!mJoining.empty())
        Rebuild();
    ReadGroups();
    for (size_t i = 0; i < mBlocks.size(); ++i)
        Settle(i);
}

void BlockSettling::ReadGroups() {
    mGroupNow.resize(mGroups.size());
    mGroupFlagUp.resize(mGroups.size());
    for (size_t g = 0; g < mGroups.size(); ++g) {
        mGroupNow[g] = mGroups[g].get();
        mGroupFlagUp[g] = mGroupNow[g] != nullptr && mGroupNow[g]->mIsUnlock ? 1 : 0;
    }
}

// Each step exactly as the block's own `CheckSupported` takes it, read from the entry.
void BlockSettling::Settle(size_t index) {
    CatchUp();
    const uint8_t state = mState[index];
    if ((state & (cAlive | cActive)) != (cAlive | cActive))
        return;
    if ((state & cLive) != 0) {
        RunLive(index, nullptr);
        return;
    }
    if ((state & cHasBody) == 0)
        return;
    if ((state & cUnlocked) != 0) {
        if ((state & cKinematic) != 0)
            SetBodyKinematic(index, false);
        return;
    }
    if ((state & cSupported) == 0) {
        if ((state & cKinematic) == 0)
            SetBodyKinematic(index, true);
        return;
    }
    SettleSupported(index);
}

void BlockSettling::SettleSupported(size_t index) {
    bool anyFixed = false;
    for (uint32_t k = mSupporterStart[index]; k < mSupporterStart[index + 1] && !anyFixed; ++k)
        anyFixed = Fixed(mState[mSupporters[k]]);
    // Nothing beneath it is fixed any more: its own step lets it follow its supporters down.
    if (!anyFixed) {
        RunLive(index, nullptr);
        return;
    }
    if (anyFixed != ((mState[index] & cMirror) != 0)) {
        mBlocks[index]->mIsKinematic = anyFixed;
        mState[index] ^= cMirror;
    }
    const int32_t g = mGroupOf[index];
    if (g < 0)
        return;
    const size_t gi = static_cast<size_t>(g);
    HitBoxContrller* group = mGroupNow[gi];
    if (group == nullptr)
        return;
    // A group that stands only puts its flag down; a release goes through the group itself.
    if (mGroupCountsItself[gi] == 0 && mFixedCount[gi] >= HitBoxContrller::cStandingCount) {
        if (mGroupFlagUp[gi] != 0) {
            group->mIsUnlock = false;
            mGroupFlagUp[gi] = 0;
        }
        return;
    }
    RunLive(index, group);
}

// A step that may change anything: run by the block or its group, then taken in.
void BlockSettling::RunLive(size_t index, HitBoxContrller* group) {
    HitBox* block = mBlocks[index];
    if (group != nullptr)
        CallbackGuard::Run(*block, "LateUpdate", [group] { group->UpdateInfo(); });
    else
        CallbackGuard::Run(*block, "LateUpdate", [block] { block->CheckSupported(); });
    if (mBlocks[index] != nullptr)
        mState[index] = mBlocks[index]->mIsKinematic ? (mState[index] | cMirror) : (mState[index] & ~cMirror);
    for (size_t g = 0; g < mGroupNow.size(); ++g)
        mGroupFlagUp[g] = mGroupNow[g] != nullptr && mGroupNow[g]->mIsUnlock ? 1 : 0;
    CatchUp();
}

void BlockSettling::SetBodyKinematic(size_t index, bool kinematic) {
    HitBox* block = mBlocks[index];
    Rigidbody* body = block->mRigidbody.get();
    if (body == nullptr)
        return;
    mSetting = static_cast<uint32_t>(index);
    block->SetBodyKinematic(*body, kinematic);
    mSetting = UINT32_MAX;
    SetState(index, kinematic ? (mState[index] | cKinematic) : (mState[index] & ~cKinematic));
}

void BlockSettling::SetState(size_t index, uint8_t state) {
    const bool was = Fixed(mState[index]);
    mState[index] = state;
    if (was == Fixed(state))
        return;
    const int32_t delta = was ? -1 : 1;
    for (uint32_t k = mCountedStart[index]; k < mCountedStart[index + 1]; ++k)
        mFixedCount[mCountedIn[k]] += delta;
}

// A body told of a change (its flag, or its going) since its entry was read: read those again.
void BlockSettling::CatchUp() {
    while (!mDirty.empty()) {
        const uint32_t index = mDirty.back();
        mDirty.pop_back();
        mDirtyMark[index] = 0;
        RefreshEntry(index);
    }
}

// The entry's state as its block and body have it now (a gone block: 0); its body watched.
uint8_t BlockSettling::ReadState(size_t index) {
    const HitBox* block = mBlocks[index];
    if (block == nullptr)
        return 0;
    Rigidbody* body = block->mRigidbody.get();
    mWatched.Watch(index, body);
    uint8_t state = mState[index] & (cAlive | cActive | cLive | cSupported);
    if (body != nullptr)
        state |= body->isKinematic() ? (cHasBody | cKinematic) : cHasBody;
    state |= block->unlocked ? cUnlocked : 0;
    state |= block->mIsKinematic ? cMirror : 0;
    return state;
}

void BlockSettling::RefreshEntry(size_t index) { SetState(index, ReadState(index)); }

// Every entry read afresh, and the groups' counts with them.
void BlockSettling::Refresh() {
    for (size_t i = 0; i < mBlocks.size(); ++i)
        mState[i] = ReadState(i);
    std::fill(mFixedCount.begin(), mFixedCount.end(), 0);
    for (size_t i = 0; i < mBlocks.size(); ++i)
        if (Fixed(mState[i]))
            for (uint32_t k = mCountedStart[i]; k < mCountedStart[i + 1]; ++k)
                ++mFixedCount[mCountedIn[k]];
    mDirty.clear();
    std::fill(mDirtyMark.begin(), mDirtyMark.end(), 0);
}

// New blocks joined: lay the entries out again in the frame loop's order (the order in which
// the behaviours were made) and resolve supporters and groups to indices.
void BlockSettling::Rebuild() {
    UnwatchAll(); // the entries' keys change
    std::vector<HitBox*> blocks;
    blocks.reserve(mBlocks.size() + mJoining.size());
    for (HitBox* block : mBlocks)
        if (block != nullptr)
            blocks.push_back(block);
    blocks.insert(blocks.end(), mJoining.begin(), mJoining.end());
    mJoining.clear();
    std::sort(blocks.begin(), blocks.end(), [](const HitBox* a, const HitBox* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    mBlocks = std::move(blocks);
    const size_t n = mBlocks.size();
    for (size_t i = 0; i < n; ++i)
        mIndex[mBlocks[i]] = static_cast<int>(i);
    mDirtyMark.assign(n, 0);
    mState.assign(n, 0);
    mSupporterStart.assign(1, 0);
    mSupporters.clear();
    mGroupOf.assign(n, -1);
    mGroups.clear();
    std::unordered_map<HitBoxContrller*, int> groupIndex;
    for (size_t i = 0; i < n; ++i) {
        HitBox& block = *mBlocks[i];
        uint8_t state = cAlive;
        state |= block.isActiveAndEnabled() ? cActive : 0;
        state |= block.Supported.empty() ? 0 : cSupported;
        // A body on another object could go without telling; such a block checks itself.
        if (const Rigidbody* body = block.mRigidbody.get(); body != nullptr && &body->gameObject() != &block.gameObject())
            state |= cLive;
        mState[i] = state;
        ResolveSupporters(i, block);
        if (HitBoxContrller* group = block.mHitBoxContrller.get()) {
            auto [it, added] = groupIndex.try_emplace(group, static_cast<int>(mGroups.size()));
            if (added)
                mGroups.emplace_back(group);
            mGroupOf[i] = it->second;
        }
    }
    ResolveGroupMembers();
    Refresh();
}

void BlockSettling::ResolveSupporters(size_t index, HitBox& block) {
    for (const Ref<HitBox>& entry : block.Supported) {
        HitBox* supporter = entry.get();
        if (supporter == nullptr)
            continue; // gone for good: never fixed again
        const int s = EntryOf(*supporter);
        if (s >= 0)
            mSupporters.push_back(static_cast<uint32_t>(s));
        else
            mState[index] |= cLive;
    }
    mSupporterStart.push_back(static_cast<uint32_t>(mSupporters.size()));
}

// Which groups count each entry, as often as their lists hold it.
void BlockSettling::ResolveGroupMembers() {
    const size_t n = mBlocks.size();
    mGroupCountsItself.assign(mGroups.size(), 0);
    mFixedCount.assign(mGroups.size(), 0);
    std::vector<std::pair<uint32_t, uint32_t>> listed; // (entry, group)
    for (size_t g = 0; g < mGroups.size(); ++g) {
        const HitBoxContrller* group = mGroups[g].get();
        for (const Ref<HitBox>& entry : group->mHitbox) {
            const HitBox* member = entry.get();
            if (member == nullptr)
                continue;
            const int s = EntryOf(*member);
            if (s >= 0)
                listed.emplace_back(static_cast<uint32_t>(s), static_cast<uint32_t>(g));
            else
                mGroupCountsItself[g] = 1;
        }
    }
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    mCountedStart.assign(n + 1, 0);
    mCountedIn.clear();
    mCountedIn.reserve(listed.size());
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        mCountedStart[i] = static_cast<uint32_t>(mCountedIn.size());
        for (; k < listed.size() && listed[k].first == i; ++k)
            mCountedIn.push_back(listed[k].second);
    }
    mCountedStart[n] = static_cast<uint32_t>(mCountedIn.size());
}

} // namespace bf
