#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WatchedBodies.h"

#include <vector>

namespace bf {

class HitBox;
class ModelContrller;

/// A group of blocks (on their parent object). Once at most 7 of its blocks are still fixed,
/// the group comes loose together with every later group of the structure.
class HitBoxContrller : public Behaviour, public BodyWatcher {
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

    /// Blocks of `mHitbox` whose body is kinematic now. The count is kept until a counted
    /// body tells of a change (the group watches them) or the list changes.
    int FixedCount();
    /// Forgets the kept count.
    void MarkCountDirty() { mCountValid = false; }

    void OnBodyChanged(Rigidbody& body, uint32_t key, bool going) override;

private:
    static void Crumble(HitBox& block);

    int mFixedCount = 0;
    size_t mCountedSize = 0;
    bool mCountValid = false;
    // The body each entry of mHitbox was counted with, watched.
    WatchedBodies mWatched{*this};
};

} // namespace bf
