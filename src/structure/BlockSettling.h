#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace bf {

class HitBox;
class HitBoxContrller;
class ModelContrller;

/// The after-update step of a structure's blocks, run for all of them in one pass over flat
/// per-block data: a state byte per block, its supporters and its groups as indices. It does
/// what each block's own `CheckSupported` would do, block after block in the frame loop's
/// order, and reads the blocks and their bodies only when something changed them.
class BlockSettling {
public:
    /// The structure whose blocks these are.
    explicit BlockSettling(ModelContrller& owner) : mOwner(owner) {}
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

    /// The pass, at most once per frame: the first block whose after-update step comes runs it.
    /// Only that block (the first active one) is called by the frame loop for it; the others'
    /// LateUpdate is switched off while they are settled here.
    void RunOncePerFrame();
    /// The structure is going: its blocks settle themselves again.
    void Release();
    /// The pass: every block's settling step, in the frame loop's order.
    void Run();

    /// Number of blocks settled here.
    size_t size() const { return mBlocks.size(); }

private:
    void Rebuild();
    void MoveLead(int index);
    // The block's place in the entries, or -1 when it holds none here.
    int EntryOf(const HitBox& block) const;
    int FirstActiveFrom(size_t index) const;
    void Refresh();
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
    uint64_t mSeenChanges = 0;
    int mRunFrame = -1;
    int mLead = -1; // the entry whose LateUpdate runs the pass
    bool mReleased = false;
};

} // namespace bf
