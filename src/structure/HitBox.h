#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Template.h"

#include <memory>
#include <vector>

namespace bf {

class GameObject;
class HitBoxContrller;
class ModelContrller;

/// One block of a destructible structure. At start it finds the blocks directly beneath it;
/// every frame after the updates it settles its body: loose blocks fall, locked blocks on
/// nothing but non-blocks are held fixed, locked blocks on other blocks ask their group.
class HitBox : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The block's body; its kinematic flag is the block's fixed state.
    Ref<Rigidbody> mRigidbody;
    /// Gives the block's bounds; its own ray hits are ignored.
    Ref<Collider> mCollider;
    /// The block has come loose for good.
    bool unlocked = false;
    /// The blocks found directly beneath this one, in the order found; never shrinks.
    std::vector<Ref<HitBox>> Supported;
    /// At the last check at least one listed supporter was still fixed.
    bool mIsKinematic = true;
    /// The block's group (the one on the parent object).
    Ref<HitBoxContrller> mHitBoxContrller;

    /// Burning is not part of this game; kept with the block's other settings.
    bool mIsBurning = false;
    /// Fire effect template and instance (unused).
    std::shared_ptr<const Template> mFireTemplate;
    Ref<GameObject> mFireInstance;
    /// Hanging threshold (unused).
    float mHangThreshold = 1.0f;
    /// Shared by every block; set only by `OpenEave` (unused).
    static bool mIsEave;

    /// Always false.
    bool IsBurning() const { return false; }

    ~HitBox() override;

    void Start() override;
    /// Settles the block, unless its structure settles it with all its other blocks.
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Looks for supporters with five short rays down from the bottom face; runs once.
    void RegisterSupported();
    /// The per-frame settling step.
    void CheckSupported();
    /// Makes the block loose for good and takes it off the structure's list of standing blocks.
    void Unlock();

    /// Sets the kinematic flag of `body` (when it differs; the body tells whoever watches it).
    void SetBodyKinematic(Rigidbody& body, bool kinematic);

private:
    friend class ModelContrller;

    void OpenEave() { mIsEave = true; }

    // Taken off the structure's list at the end of a batched release.
    bool mPendingRemoval = false;
    // The structure that settles this block in its one pass.
    Ref<ModelContrller> mSettledBy;

    void LeaveSettling();
};

} // namespace bf
