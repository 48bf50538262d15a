#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <vector>

namespace bf {

class HitBox;
class ModelContrller;

/// A group of blocks (on their parent object). Once at most 7 of its blocks are still fixed,
/// the group comes loose together with every later group of the structure.
class HitBoxContrller : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// A group with fewer fixed blocks than this is released.
    static constexpr int cStandingCount = 8;

    /// The blocks of this group.
    std::vector<Ref<HitBox>> mHitbox;
    /// True after a release, and after any count that found at most 7 fixed blocks.
    bool mIsUnlock = false;
    /// The structure this group belongs to.
    Ref<ModelContrller> mModelContrller;

    /// The group check: releases the group (and every later one) when at most 7 blocks are fixed.
    void UpdateInfo();
    /// Releases every block of the group.
    void UnLock();

    /// Blocks of `mHitbox` whose body is kinematic now. Counted once per frame and kept until
    /// one of the group's flags changes through the structure's own steps.
    int FixedCount();
    /// Forgets the kept count.
    void MarkCountDirty() { mCountValid = false; }

private:
    void RegisterWithBlocks();
    static void Crumble(HitBox& block);

    int mFixedCount = 0;
    int mCountFrame = -1;
    bool mCountValid = false;
    bool mRegistered = false;
};

} // namespace bf
