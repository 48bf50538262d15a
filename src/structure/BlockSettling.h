#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WatchedBodies.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace bf {

class HitBox;
class HitBoxContrller;
class ModelContrller;
class SettlingSystem;

/// The after-update step of a structure's blocks, run for all of them in one pass over flat
/// per-block data: a state byte per block, its supporters and its groups as indices. It does
/// what each block's own `CheckSupported` would do, block after block in the frame loop's
/// order, and reads a block again only when it or its body changed: it watches its blocks'
/// bodies. The pass runs once a frame as a system of the structure's scene (`SettlingSystem`),
/// after every LateUpdate; the blocks' own LateUpdate is off while they are settled here.
class BlockSettling final : public BodyWatcher {
public:
    /// The structure whose blocks these are.
    explicit BlockSettling(ModelContrller& owner) : mOwner(owner) {}
    ~BlockSettling();
    BlockSettling(const BlockSettling&) = delete;
    BlockSettling& operator=(const BlockSettling&) = delete;

    /// A started block of the structure; from the next pass on it is settled here.
    void Join(HitBox& block);
    /// A block going away (destroyed): it counts as gone from now on.
    void Leave(HitBox& block);
    /// The block's behaviour became active and enabled, or stopped being so.
    void SetActive(HitBox& block, bool active);
    /// The block came loose.
    void MarkUnlocked(HitBox& block);

    /// The structure is going: its blocks settle themselves again.
    void Release();
    /// The pass: every block's settling step, in the frame loop's order.
    void Run();
    /// True when `block` is settled here (or joins at the next pass).
    bool Holds(const HitBox& block) const { return mIndex.contains(&block); }
    /// The scene's system went before the structure: the pass runs no more.
    void Detach() { mSystem = nullptr; }

    /// Number of blocks settled here.
    size_t size() const { return mBlocks.size(); }

    void OnBodyChanged(Rigidbody& body, uint32_t key, bool going) override;

private:
    void Rebuild();
    // The block's place in the entries, or -1 when it holds none there (yet).
    int EntryOf(const HitBox& block) const;
    void Refresh();
    uint8_t ReadState(size_t index);
    void RefreshEntry(size_t index);
    void UnwatchAll();
    void Leave();
    void ResolveSupporters(size_t index, HitBox& block);
    void ResolveGroupMembers();
    void Settle(size_t index);
    void SettleSupported(size_t index);
    void RunLive(size_t index, HitBoxContrller* group);
    void SetBodyKinematic(size_t index, bool kinematic);
    void SetState(size_t index, uint8_t state);
    void CatchUp();
    void ReadGroups();

    ModelContrller& mOwner;
    // One entry per block, sorted by the frame loop's order; null once a block is gone.
    std::vector<HitBox*> mBlocks;
    std::vector<uint8_t> mState;
    // Supporters of entry i: mSupporters[mSupporterStart[i] .. mSupporterStart[i + 1]).
    std::vector<uint32_t> mSupporterStart;
    std::vector<uint32_t> mSupporters;
    // The group whose check entry i runs, or -1.
    std::vector<int32_t> mGroupOf;
    // The groups whose counts list entry i (as often as they list it).
    std::vector<uint32_t> mCountedStart;
    std::vector<uint32_t> mCountedIn;
    std::vector<Ref<HitBoxContrller>> mGroups;
    // Read once per pass (nothing is destroyed before the frame ends): the groups, and
    // whether each one's flag is up.
    std::vector<HitBoxContrller*> mGroupNow;
    std::vector<uint8_t> mGroupFlagUp;
    std::vector<int32_t> mFixedCount;
    // A group listing blocks that are not settled here counts itself.
    std::vector<uint8_t> mGroupCountsItself;
    std::vector<HitBox*> mJoining;
    // Each joined block's entry (-1 while it waits to join).
    std::unordered_map<const HitBox*, int> mIndex;
    // The body each entry watches, and the entries whose body told of a change.
    WatchedBodies mWatched{*this};
    std::vector<uint32_t> mDirty;
    std::vector<uint8_t> mDirtyMark;
    // The entry whose flag the pass is setting itself: its body's word is already known.
    uint32_t mSetting = UINT32_MAX;
    SettlingSystem* mSystem = nullptr;
    bool mReleased = false;
};

} // namespace bf
