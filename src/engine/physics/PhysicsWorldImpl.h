#pragma once

// Private to the physics adapter: the Bullet side of the world, behind the handles.

#include "engine/core/Transform.h"
#include "engine/physics/BulletCollisionFilter.h"
#include "engine/physics/BulletContactTracker.h"
#include "engine/physics/BulletQueries.h"
#include "engine/physics/BulletTrackedBody.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HandleTable.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeDesc.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace bf {

/// The Bullet world and everything in it: the objects and shapes the handles name, the
/// collider and body tables, and the sync of component fields into Bullet.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    BulletWorld world{&dispatcher, &broadphase, &solver, &config};
    CollisionFilter filter;
    btEmptyShape emptyShape;

    const uint32_t serial; // the number in this world's handles
    HandleTable<btCollisionObject, BodyId> objects{serial};
    HandleTable<btCollisionShape, ShapeId> shapes{serial};
    std::vector<Rigidbody*> bodies;
    std::vector<Rigidbody*> forced;
    std::vector<ColliderSlot> slots;
    std::vector<int> freeSlots;
    size_t colliderCount = 0;
    ContactTracker contacts;
    Queries queries;
    // Objects wait here until the next step or query, so that one built and then re-homed
    // (a collider that gets its body a moment later) never enters Bullet twice.
    struct PendingAdd {
        btCollisionObject* object;
        Rigidbody* body; // set for bodies: their groups are read when they enter
        int group;
        int mask;
    };
    std::vector<PendingAdd> pending;
    glm::vec3 gravity{0.0f};
    uint64_t steps = 0;
    uint64_t synced = 0;
    uint64_t queriesRun = 0;
    TransformWatch watch;            // the transforms of this world's bodies and colliders
    std::vector<Transform*> changed; // reused buffer for watch.TakeChanged
    bool used = false;               // something has entered since the world was made
    double accumulator = 0.0;        // game time not yet stepped, counted from the first entry
    // What the next sync looks at: components whose settings were set (null: left the world).
    std::vector<Rigidbody*> changedBodies;
    std::vector<Collider*> changedColliders;
    // Bodies that may be moving when the next step starts, for the start velocities of its
    // contacts: those the last step moved, kinematic ones still awake, those woken since (null: left).
    std::vector<Rigidbody*> active;
    std::vector<Rigidbody*> carried;      // reused: kinematic bodies kept in `active` across a step
    std::vector<Rigidbody*> moved;        // filled by Bullet during a step: the dynamic bodies it moved
    std::vector<Transform*> movedParents; // reused: moved bodies with child objects

    Impl();

    /// Something enters: the first time, the world's clock starts from nothing (its first step
    /// comes once a step's length of game time has passed).
    void Use() {
        if (used)
            return;
        used = true;
        accumulator = 0.0;
    }

    // The world's own handles, kept in its components while they are in it: always live.
    btCollisionObject& Object(BodyId id) const { return *objects.Find(id); }
    /// The Bullet body behind a rigid body's handle.
    btRigidBody& Body(BodyId id) const { return static_cast<btRigidBody&>(*objects.Find(id)); }
    btCollisionShape& Shape(ShapeId id) const { return *shapes.Find(id); }
    /// The Bullet body a handle from outside names, or null when it is stale, of another world
    /// or names no rigid body.
    btRigidBody* FindRigidBody(BodyId id) const {
        btCollisionObject* object = objects.Find(id);
        return object != nullptr ? btRigidBody::upcast(object) : nullptr;
    }

    // ---- shapes and objects ----
    ShapeId CreateShape(const ShapeDesc& desc);
    BodyId CreateBody(Rigidbody& rb);
    BodyId CreateObject(Collider& c, Rigidbody* body);
    /// Takes the object out of Bullet (or the queue) and destroys it.
    void DestroyObject(BodyId& id);

    static bool InWorld(const btCollisionObject& object) { return object.getBroadphaseHandle() != nullptr; }
    void Enter(btCollisionObject* object, Rigidbody* body, int group, int mask) { pending.push_back({object, body, group, mask}); }
    void Leave(btCollisionObject& object);
    void FlushPending();
    void RebuildBroadphase();
    static constexpr size_t cRebuildAfterAdding = 64;
    static constexpr int cBottomUpLeaves = 8;
    static constexpr size_t cRebalanceFrom = 1024;

    // ---- bodies ----
    /// The nearest enabled body of this world on the collider's object or an ancestor.
    Rigidbody* FindBody(const Collider& collider) const;
    void ApplyFields(Rigidbody& rb);
    void ApplyFilter(Rigidbody& rb);
    void RebuildBody(Rigidbody& rb);
    void TeleportFromTransform(Rigidbody& rb);
    /// Lists a body whose velocity may be non-zero when the next step starts.
    void MayMove(Rigidbody& rb) {
        if (rb.mActiveIndex >= 0)
            return;
        rb.mActiveIndex = static_cast<int>(active.size());
        active.push_back(&rb);
    }
    static bool FieldsChanged(const Rigidbody& rb) {
        return rb.mMass != rb.mSyncedMass || rb.mDrag != rb.mSyncedDrag || rb.mAngularDrag != rb.mSyncedAngularDrag ||
               rb.mUseGravity != rb.mSyncedGravity || rb.mConstraints != rb.mSyncedConstraints ||
               rb.mCollisionDetectionMode != rb.mSyncedCcd;
    }
    /// A kinematic body at rest whose fields are as last applied: Bullet's adding leaves it as it was.
    bool StillAsApplied(const Rigidbody& rb) const {
        const btRigidBody& b = Body(rb.mBody);
        return rb.mKinematic && !FieldsChanged(rb) && b.getLinearVelocity().isZero() && b.getAngularVelocity().isZero();
    }
    /// Wakes a body, putting it back into the step first if it was set aside.
    void Wake(btRigidBody& b) {
        world.Unpark(b);
        b.activate(true);
    }
    bool Owns(const Rigidbody& rb) const {
        return rb.mSlot >= 0 && static_cast<size_t>(rb.mSlot) < bodies.size() && bodies[static_cast<size_t>(rb.mSlot)] == &rb;
    }
    bool Owns(const Collider& c) const {
        return c.mSlot >= 0 && static_cast<size_t>(c.mSlot) < slots.size() && slots[static_cast<size_t>(c.mSlot)].collider == &c;
    }

    // ---- colliders ----
    void UpdateObjectPose(Collider& c);
    static bool ShapeChanged(const Collider& c) {
        return c.Describe(c.mSyncedScale) != c.mSyncedShape || c.mIsTrigger != c.mSyncedTrigger;
    }
};

} // namespace bf
