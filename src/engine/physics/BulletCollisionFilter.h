#pragma once

// Private to the physics adapter: which Bullet objects may pair, and what each one stands for.

#include <btBulletDynamicsCommon.h>

namespace bf {

class Rigidbody;

// What a Bullet object stands for (its user index); its user pointer is the component.
constexpr int cKindBody = 1;
constexpr int cKindCollider = 2;

// Broadphase groups. Static and kinematic solids never pair with each other, so fixed
// structures cost nothing until something dynamic comes near; triggers on bodies see everything.
constexpr int cGroupDynamic = 1;
constexpr int cGroupKinematic = 2;
constexpr int cGroupStatic = 4;
constexpr int cGroupBodyTrigger = 8;
constexpr int cGroupStaticTrigger = 16;
constexpr int cMaskDynamic = cGroupDynamic | cGroupKinematic | cGroupStatic | cGroupBodyTrigger | cGroupStaticTrigger;
constexpr int cMaskKinematic = cGroupDynamic | cGroupBodyTrigger | cGroupStaticTrigger;
constexpr int cMaskStatic = cGroupDynamic | cGroupBodyTrigger;
constexpr int cMaskBodyTrigger = cMaskDynamic;
constexpr int cMaskStaticTrigger = cGroupDynamic | cGroupKinematic | cGroupBodyTrigger;

/// Broadphase group of a rigid body: none when it has no solid collider (it touches nothing).
constexpr int BodyGroup(bool solid, bool kinematic) { return solid ? (kinematic ? cGroupKinematic : cGroupDynamic) : 0; }
/// The groups a rigid body pairs with.
constexpr int BodyMask(bool solid, bool kinematic) { return solid ? (kinematic ? cMaskKinematic : cMaskDynamic) : 0; }
/// Group and mask of a collider's own object (static, or a trigger on a body or on its own).
constexpr int ObjectGroup(bool trigger, bool onBody) {
    return trigger ? (onBody ? cGroupBodyTrigger : cGroupStaticTrigger) : cGroupStatic;
}
constexpr int ObjectMask(bool trigger, bool onBody) { return trigger ? (onBody ? cMaskBodyTrigger : cMaskStaticTrigger) : cMaskStatic; }

/// The rigid body a Bullet object belongs to: itself, or a collider's body; null when static.
Rigidbody* OwnerBody(const btCollisionObject* object);

/// Group and mask tests, and a body's triggers never report the body itself.
struct CollisionFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

} // namespace bf
