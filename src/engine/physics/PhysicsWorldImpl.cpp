#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <typeinfo>

namespace bf {
namespace {

float DampingPerStep(float perSecond) {
    // Bullet scales velocity by (1 - d)^dt; this matches 1 / (1 + drag × dt) at the fixed step.
    float dt = Engine::cFixedDeltaTime;
    float keep = std::pow(1.0f + std::max(perSecond, 0.0f) * dt, -1.0f / dt);
    return std::clamp(1.0f - keep, 0.0f, 1.0f);
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& desc) {
    switch (desc.kind) {
    case ShapeKind::Box: return std::make_unique<btBoxShape>(ToBt(desc.halfExtents));
    case ShapeKind::Sphere: return std::make_unique<btSphereShape>(desc.radius);
    case ShapeKind::Capsule:
        if (desc.axis == 0)
            return std::make_unique<btCapsuleShapeX>(desc.radius, 2.0f * desc.halfHeight);
        if (desc.axis == 2)
            return std::make_unique<btCapsuleShapeZ>(desc.radius, 2.0f * desc.halfHeight);
        return std::make_unique<btCapsuleShape>(desc.radius, 2.0f * desc.halfHeight);
    }
    return std::make_unique<btEmptyShape>();
}

// Numbers the worlds of the process, so that a handle of one is refused by another. Only the
// handles carry it: nothing of the simulation depends on it.
std::atomic<uint32_t> sWorldSerials{0};

} // namespace

PhysicsWorld::Impl::Impl() : serial(++sWorldSerials) {
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    gravity = Physics::gravity;
    world.setGravity(ToBt(gravity));
}

// ---- shapes and objects ----

ShapeId PhysicsWorld::Impl::CreateShape(const ShapeDesc& desc) { return shapes.Add(MakeShape(desc)); }

BodyId PhysicsWorld::Impl::CreateBody(Rigidbody& rb) {
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mMass, 1e-4f), nullptr, &emptyShape, btVector3(1, 1, 1));
    auto body = std::make_unique<TrackedBody>(info, rb, moved);
    body->setUserIndex(cKindBody);
    body->setUserPointer(&rb);
    btTransform pose = ToBt(rb.mTransform->position(), rb.mTransform->rotation());
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    return objects.Add(std::move(body));
}

BodyId PhysicsWorld::Impl::CreateObject(Collider& c, Rigidbody* body) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&Shape(c.mShape));
    Collider::Frame f = c.WorldFrame();
    object->setWorldTransform(ToBt(f.position, f.rotation));
    object->setUserIndex(cKindCollider);
    object->setUserPointer(&c);
    bool onBody = body != nullptr;
    if (c.mSyncedTrigger) {
        object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                  (onBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
        // Triggers stay awake so that they notice sleeping bodies inside them.
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->forceActivationState(ISLAND_SLEEPING);
    }
    Enter(object.get(), nullptr, ObjectGroup(c.mSyncedTrigger, onBody), ObjectMask(c.mSyncedTrigger, onBody));
    return objects.Add(std::move(object));
}

void PhysicsWorld::Impl::DestroyObject(BodyId& id) {
    if (!id.IsValid())
        return;
    Leave(Object(id));
    objects.Remove(id);
}

void PhysicsWorld::Impl::Leave(btCollisionObject& object) {
    if (!InWorld(object)) {
        // Mostly the object queued last (a collider moving onto the body just added to its
        // object): search from the back, or a level of blocks costs its square here.
        auto queued = std::find_if(pending.rbegin(), pending.rend(), [&](const PendingAdd& p) { return p.object == &object; });
        if (queued != pending.rend())
            pending.erase(std::next(queued).base());
        return;
    }
    if (auto* body = btRigidBody::upcast(&object))
        world.removeRigidBody(body);
    else
        world.removeCollisionObject(&object);
}

void PhysicsWorld::Impl::FlushPending() {
    const size_t added = pending.size();
    // Each new proxy walks the tree down to its place, and a row of blocks added one after
    // another grows it into a long chain: rebalance whenever a burst has doubled the tree.
    size_t nextRebuild = std::max(cRebalanceFrom, static_cast<size_t>(world.ObjectCount()) * 2);
    for (const PendingAdd& p : pending) {
        if (static_cast<size_t>(world.ObjectCount()) == nextRebuild) {
            nextRebuild *= 2;
            RebuildBroadphase();
        }
        if (p.body == nullptr) {
            world.addCollisionObject(p.object, p.group, p.mask);
            continue;
        }
        Rigidbody& rb = *p.body;
        bool solid = !rb.mColliders.empty();
        world.addRigidBody(&Body(rb.mBody), BodyGroup(solid, rb.mKinematic), BodyMask(solid, rb.mKinematic));
        if (!StillAsApplied(rb))
            ApplyFields(rb); // adding resets gravity
        if (rb.mKinematic) { // a standing block asleep from the start (moving its transform wakes it)
            Body(rb.mBody).forceActivationState(ISLAND_SLEEPING);
            world.Park(Body(rb.mBody));
        }
    }
    pending.clear();
    // A burst of new objects (a level being built) leaves the broadphase tree unbalanced until
    // many steps have refined it, and meanwhile every ray walks much of it: rebuild it at once.
    if (added >= cRebuildAfterAdding && added * 8 >= static_cast<size_t>(world.ObjectCount()))
        RebuildBroadphase();
}

void PhysicsWorld::Impl::RebuildBroadphase() {
    // Bullet's own rebuild merges the last 128 leaves of each branch pair by pair (cubic in
    // them), which was most of a level's start; splitting down to a few leaves is as good a tree.
    for (btDbvt& tree : broadphase.m_sets)
        tree.optimizeTopDown(cBottomUpLeaves);
}

// ---- bodies ----

Rigidbody* PhysicsWorld::Impl::FindBody(const Collider& collider) const {
    // Every collider of a level asks this up through all its parents: a type check is much
    // cheaper than a cast that searches each component's class tree (the body class is final).
    for (Transform* t = collider.mTransform; t != nullptr; t = t->parent())
        for (const auto& component : t->gameObject().components()) {
            Component& candidate = *component;
            if (typeid(candidate) == typeid(Rigidbody))
                if (auto& body = static_cast<Rigidbody&>(candidate); Owns(body))
                    return &body;
        }
    return nullptr;
}

void PhysicsWorld::Impl::ApplyFields(Rigidbody& rb) {
    btRigidBody& b = Body(rb.mBody);
    float mass = std::max(rb.mMass, 1e-4f);
    if (rb.mKinematic) {
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        if (rb.mColliders.empty())
            inertia = btVector3(1, 1, 1) * (mass / 6.0f);
        else
            b.getCollisionShape()->calculateLocalInertia(mass, inertia);
        b.setMassProps(mass, inertia);
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    b.updateInertiaTensor();
    b.setDamping(DampingPerStep(rb.mDrag), DampingPerStep(rb.mAngularDrag));
    if (rb.mUseGravity) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(ToBt(gravity));
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    auto freeAxis = [&](RigidbodyConstraints flag) { return HasAll(rb.mConstraints, flag) ? 0.0f : 1.0f; };
    b.setLinearFactor(btVector3(freeAxis(RigidbodyConstraints::FreezePositionX), freeAxis(RigidbodyConstraints::FreezePositionY),
                                freeAxis(RigidbodyConstraints::FreezePositionZ)));
    b.setAngularFactor(btVector3(freeAxis(RigidbodyConstraints::FreezeRotationX), freeAxis(RigidbodyConstraints::FreezeRotationY),
                                 freeAxis(RigidbodyConstraints::FreezeRotationZ)));
    // Bullet's factors only filter new forces; a frozen axis also stops the motion it had.
    b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
    b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
    if (rb.mCollisionDetectionMode == CollisionDetectionMode::Continuous && !rb.mColliders.empty()) {
        btVector3 lo, hi;
        b.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        float smallest = std::max(std::min({half.x(), half.y(), half.z()}), 1e-3f);
        b.setCcdMotionThreshold(smallest);
        b.setCcdSweptSphereRadius(smallest * 0.9f);
    } else {
        b.setCcdMotionThreshold(0.0f);
        b.setCcdSweptSphereRadius(0.0f);
    }
    rb.mSyncedMass = rb.mMass;
    rb.mSyncedDrag = rb.mDrag;
    rb.mSyncedAngularDrag = rb.mAngularDrag;
    rb.mSyncedGravity = rb.mUseGravity;
    rb.mSyncedConstraints = rb.mConstraints;
    rb.mSyncedCcd = rb.mCollisionDetectionMode;
}

void PhysicsWorld::Impl::ApplyFilter(Rigidbody& rb) {
    btRigidBody& b = Body(rb.mBody);
    btBroadphaseProxy* proxy = b.getBroadphaseHandle();
    if (proxy == nullptr)
        return;
    bool solid = !rb.mColliders.empty();
    proxy->m_collisionFilterGroup = BodyGroup(solid, rb.mKinematic);
    proxy->m_collisionFilterMask = BodyMask(solid, rb.mKinematic);
    // A new proxy finds the pairs its new group allows (a freed block sitting on the ground).
    world.refreshBroadphaseProxy(&b);
}

void PhysicsWorld::Impl::RebuildBody(Rigidbody& rb) {
    btCollisionShape* shape = &emptyShape;
    ShapeId compound;
    if (rb.mColliders.size() == 1 && rb.mColliders[0]->mTransform == rb.mTransform &&
        rb.mColliders[0]->mSyncedShape.center == glm::vec3(0.0f)) {
        shape = &Shape(rb.mColliders[0]->mShape);
        rb.mColliders[0]->mChildIndex = 0;
    } else if (!rb.mColliders.empty()) {
        auto children = std::make_unique<btCompoundShape>(true, static_cast<int>(rb.mColliders.size()));
        btTransform inverse = ToBt(rb.mTransform->position(), rb.mTransform->rotation()).inverse();
        for (size_t i = 0; i < rb.mColliders.size(); ++i) {
            Collider* c = rb.mColliders[i];
            Collider::Frame f = c->WorldFrame();
            children->addChildShape(inverse * ToBt(f.position, f.rotation), &Shape(c->mShape));
            c->mChildIndex = static_cast<int>(i);
        }
        shape = children.get();
        compound = shapes.Add(std::move(children));
    }
    ShapeId old = rb.mCompound;
    Body(rb.mBody).setCollisionShape(shape);
    rb.mCompound = compound;
    ApplyFields(rb);
    ApplyFilter(rb);
    shapes.Remove(old);
}

void PhysicsWorld::Impl::TeleportFromTransform(Rigidbody& rb) {
    btTransform pose = ToBt(rb.mTransform->position(), rb.mTransform->rotation());
    btRigidBody& b = Body(rb.mBody);
    b.setWorldTransform(pose);
    if (!rb.mKinematic)
        b.setInterpolationWorldTransform(pose);
    Wake(b);
    if (InWorld(b))
        world.updateSingleAabb(&b);
    rb.mSyncedVersion = rb.mTransform->version();
}

// ---- colliders ----

void PhysicsWorld::Impl::UpdateObjectPose(Collider& c) {
    btCollisionObject& object = Object(c.mObject);
    Collider::Frame f = c.WorldFrame();
    object.setWorldTransform(ToBt(f.position, f.rotation));
    object.setInterpolationWorldTransform(object.getWorldTransform());
    if (InWorld(object))
        world.updateSingleAabb(&object);
    c.mSyncedVersion = c.mTransform->version();
}

} // namespace bf
