#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace bf {
namespace {
PhysicsWorld* sWorld = nullptr;

// Writes world poses into transforms, inverting a parent's frame once for a run of its children
// (a structure's blocks sit under their group and come one after another).
class ParentFrame {
public:
    void Write(Transform& t, const glm::vec3& position, const glm::quat& rotation) {
        Transform* parent = t.parent();
        if (parent == nullptr) {
            t.SetPositionAndRotation(position, rotation);
            return;
        }
        if (parent != mParent || parent->version() != mVersion) {
            mParent = parent;
            mVersion = parent->version();
            mInverse = glm::inverse(parent->localToWorldMatrix());
            mInverseRotation = glm::inverse(parent->rotation());
        }
        t.SetLocalPositionAndRotation(glm::vec3(mInverse * glm::vec4(position, 1.0f)), mInverseRotation * rotation);
    }

private:
    const Transform* mParent = nullptr;
    uint64_t mVersion = 0;
    glm::mat4 mInverse{1.0f};
    glm::quat mInverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
} // namespace

PhysicsWorld::PhysicsWorld() : mImpl(std::make_unique<Impl>()) {
    if (sWorld == nullptr)
        sWorld = this;
}

PhysicsWorld::~PhysicsWorld() {
    Impl& w = *mImpl;
    for (auto& slot : w.slots)
        if (Collider* c = slot.collider)
            w.DestroyObject(c->mObject);
    for (Rigidbody* rb : w.bodies) {
        w.DestroyObject(rb->mBody);
        w.shapes.Remove(rb->mCompound);
        rb->mColliders.clear();
        rb->mTriggers.clear();
        rb->mSlot = -1;
        rb->mForcesPending = false;
    }
    for (auto& slot : w.slots) {
        if (Collider* c = slot.collider) {
            w.shapes.Remove(c->mShape);
            c->mBody = nullptr;
            c->mSlot = -1;
        }
    }
    Transform::TakeChanged(w.changed); // nothing is left to sync them for
    if (sWorld == this)
        sWorld = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
    if (sWorld != nullptr)
        return *sWorld;
    return Engine::Current().AddSubsystem(std::make_unique<PhysicsWorld>());
}

PhysicsWorld* PhysicsWorld::Find() { return sWorld; }

size_t PhysicsWorld::bodyCount() const { return mImpl->bodies.size(); }
size_t PhysicsWorld::colliderCount() const { return mImpl->colliderCount; }
uint64_t PhysicsWorld::stepCount() const { return mImpl->steps; }
uint64_t PhysicsWorld::fullSyncCount() const { return mImpl->fullSyncs; }
uint64_t PhysicsWorld::queryCount() const { return mImpl->queriesRun; }

size_t PhysicsWorld::awakeBodyCount() const {
    size_t count = 0;
    for (const Rigidbody* rb : mImpl->bodies)
        if (!rb->mKinematic && mImpl->Body(rb->mBody).isActive())
            ++count;
    return count;
}

// ---- bodies and colliders entering and leaving ----

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.mSlot >= 0)
        return;
    Impl& w = *mImpl;
    rb.mTransform = &rb.transform();
    rb.mTransform->Watch();
    rb.mSlot = static_cast<int>(w.bodies.size());
    w.bodies.push_back(&rb);
    rb.mBody = w.CreateBody(rb);
    rb.mSyncedVersion = rb.mTransform->version();

    // Colliders that were static (or on an outer body) until now move over to this body. This
    // happens before the body enters Bullet so that it gets one broadphase proxy, in order.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
        if (c->mSlot >= 0 && Impl::FindBody(*c) == &rb && c->mBody != &rb) {
            RemoveCollider(*c);
            AddCollider(*c);
        }
    w.RebuildBody(rb);
    btRigidBody& b = w.Body(rb.mBody);
    w.Enter(&b, &rb, 0, 0);

    b.setLinearVelocity(ToBt(rb.mStartVelocity));
    b.setAngularVelocity(ToBt(rb.mStartAngularVelocity));
    rb.mStartVelocity = rb.mStartAngularVelocity = glm::vec3(0.0f);
    rb.mWasAwake = true;
    if (rb.mPendingForce != glm::vec3(0.0f) || rb.mPendingImpulse != glm::vec3(0.0f) || rb.mPendingTorque != glm::vec3(0.0f) ||
        rb.mPendingAngularImpulse != glm::vec3(0.0f) || rb.mPendingAngularVelocityChange != glm::vec3(0.0f))
        QueueForces(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (rb.mSlot < 0)
        return;
    Impl& w = *mImpl;
    std::vector<Collider*> attached = rb.mColliders;
    attached.insert(attached.end(), rb.mTriggers.begin(), rb.mTriggers.end());
    for (Collider* c : attached) {
        // Keep the shape alive in the body until it is gone; the collider is re-added below.
        w.DestroyObject(c->mObject);
        c->mBody = nullptr;
    }
    rb.mColliders.clear();
    rb.mTriggers.clear();
    w.DestroyObject(rb.mBody);
    w.shapes.Remove(rb.mCompound);

    auto index = static_cast<size_t>(rb.mSlot);
    w.bodies[index] = w.bodies.back();
    w.bodies[index]->mSlot = static_cast<int>(index);
    w.bodies.pop_back();
    rb.mSlot = -1;
    if (rb.mForcesPending) {
        w.forced.erase(std::remove(w.forced.begin(), w.forced.end(), &rb), w.forced.end());
        rb.mForcesPending = false;
    }

    // The colliders stay in the world as static ones (or join an outer body) unless they are going too.
    for (Collider* c : attached) {
        RemoveCollider(*c);
        if (c->isActiveAndEnabled() && !c->IsDestroyPending() && !c->gameObject().IsDestroyPending())
            AddCollider(*c);
    }
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.mSlot >= 0)
        return;
    Impl& w = *mImpl;
    c.mTransform = &c.transform();
    c.mTransform->Watch();
    if (!w.freeSlots.empty()) {
        c.mSlot = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        c.mSlot = static_cast<int>(w.slots.size());
        w.slots.emplace_back();
    }
    ColliderSlot& slot = w.slots[static_cast<size_t>(c.mSlot)];
    slot.collider = &c;
    ++slot.generation;
    ++w.colliderCount;

    c.mSyncedTrigger = c.isTrigger;
    c.mSyncedScale = glm::abs(c.mTransform->lossyScale());
    c.mSyncedVersion = c.mTransform->version();
    c.mSyncedShape = c.Describe(c.mSyncedScale);
    c.mShape = w.CreateShape(c.mSyncedShape);

    Rigidbody* body = Impl::FindBody(c);
    c.mBody = body;
    if (c.mSyncedTrigger) {
        c.mObject = w.CreateObject(c, body);
        if (body != nullptr)
            body->mTriggers.push_back(&c);
    } else if (body != nullptr) {
        body->mColliders.push_back(&c);
        w.RebuildBody(*body);
    } else {
        c.mObject = w.CreateObject(c, nullptr);
    }
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.mSlot < 0)
        return;
    Impl& w = *mImpl;
    w.DestroyObject(c.mObject);
    if (Rigidbody* body = c.mBody) {
        auto& triggers = body->mTriggers;
        triggers.erase(std::remove(triggers.begin(), triggers.end(), &c), triggers.end());
        auto& solids = body->mColliders;
        if (std::find(solids.begin(), solids.end(), &c) != solids.end()) {
            solids.erase(std::remove(solids.begin(), solids.end(), &c), solids.end());
            w.RebuildBody(*body);
        }
    }
    w.shapes.Remove(c.mShape);
    c.mBody = nullptr;
    ColliderSlot& slot = w.slots[static_cast<size_t>(c.mSlot)];
    slot.collider = nullptr;
    ++slot.generation;
    w.freeSlots.push_back(c.mSlot);
    --w.colliderCount;
    c.mSlot = -1;
}

// ---- body state ----

void PhysicsWorld::ApplyKinematic(Rigidbody& rb) {
    if (!rb.mBody.IsValid())
        return;
    Impl& w = *mImpl;
    btRigidBody& b = w.Body(rb.mBody);
    if (!rb.mKinematic && rb.mTransform->version() != rb.mSyncedVersion)
        w.TeleportFromTransform(rb);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.clearForces();
    b.setInterpolationWorldTransform(b.getWorldTransform());
    b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    w.ApplyFields(rb);
    // A kinematic body only moves when its transform does, and that wakes it: until then
    // the step need not look at it.
    b.forceActivationState(rb.mKinematic ? ISLAND_SLEEPING : ACTIVE_TAG);
    b.setDeactivationTime(0.0f);
    if (rb.mKinematic)
        w.world.Park(b);
    else
        w.world.Unpark(b);
    w.ApplyFilter(rb);
    rb.mWasAwake = true;
}

void PhysicsWorld::QueueForces(Rigidbody& rb) {
    if (rb.mForcesPending || rb.mSlot < 0)
        return;
    rb.mForcesPending = true;
    mImpl->forced.push_back(&rb);
}

glm::vec3 PhysicsWorld::LinearVelocity(BodyId body) const { return ToGlm(mImpl->Body(body).getLinearVelocity()); }

void PhysicsWorld::SetLinearVelocity(BodyId body, const glm::vec3& velocity) {
    btRigidBody& b = mImpl->Body(body);
    b.setLinearVelocity(ToBt(velocity));
    if (glm::dot(velocity, velocity) > 0.0f)
        mImpl->Wake(b);
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyId body) const { return ToGlm(mImpl->Body(body).getAngularVelocity()); }

void PhysicsWorld::SetAngularVelocity(BodyId body, const glm::vec3& angularVelocity) {
    btRigidBody& b = mImpl->Body(body);
    b.setAngularVelocity(ToBt(angularVelocity));
    if (glm::dot(angularVelocity, angularVelocity) > 0.0f)
        mImpl->Wake(b);
}

void PhysicsWorld::Sleep(BodyId body) {
    btRigidBody& b = mImpl->Body(body);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId body) { mImpl->Wake(mImpl->Body(body)); }

bool PhysicsWorld::IsAwake(BodyId body) const { return mImpl->Body(body).isActive(); }

// ---- stepping ----

void PhysicsWorld::SyncCollider(Collider& c) {
    Impl& w = *mImpl;
    uint64_t version = c.mTransform->version();
    bool moved = version != c.mSyncedVersion;
    if (Impl::ShapeChanged(c) || (moved && glm::abs(c.mTransform->lossyScale()) != c.mSyncedScale)) {
        RemoveCollider(c);
        AddCollider(c);
        return;
    }
    if (moved) {
        if (c.mObject.IsValid())
            w.UpdateObjectPose(c);
        else
            c.mSyncedVersion = version;
    }
}

void PhysicsWorld::SyncChangedTransforms() {
    Impl& w = *mImpl;
    Transform::TakeChanged(w.changed);
    for (Transform* t : w.changed) {
        if (t == nullptr)
            continue;
        for (const auto& component : t->gameObject().components()) {
            if (auto* c = dynamic_cast<Collider*>(component.get())) {
                if (w.Owns(*c))
                    SyncCollider(*c);
            } else if (auto* rb = dynamic_cast<Rigidbody*>(component.get())) {
                if (w.Owns(*rb) && rb->mTransform->version() != rb->mSyncedVersion)
                    w.TeleportFromTransform(*rb);
            }
        }
    }
}

void PhysicsWorld::SyncForQuery() {
    Impl& w = *mImpl;
    ++w.queriesRun;
    int frame = Engine::Exists() ? Engine::Current().frameCount() : -1;
    if (frame != w.fullSyncFrame || frame < 0) {
        w.fullSyncFrame = frame;
        SyncTransforms();
        return;
    }
    if (!w.pending.empty())
        w.FlushPending();
    SyncChangedTransforms();
    if (!w.pending.empty())
        w.FlushPending();
}

void PhysicsWorld::SyncTransforms() {
    Impl& w = *mImpl;
    ++w.fullSyncs;
    if (!w.pending.empty())
        w.FlushPending();
    if (Physics::gravity != w.gravity) {
        w.gravity = Physics::gravity;
        w.world.setGravity(ToBt(w.gravity));
        for (Rigidbody* rb : w.bodies)
            if (rb->useGravity && !rb->mKinematic)
                w.Body(rb->mBody).activate(true);
    }
    // Colliders first: a changed shape rebuilds its body before the body reads its fields.
    SyncChangedTransforms();
    for (size_t i = 0; i < w.slots.size(); ++i)
        if (Collider* c = w.slots[i].collider)
            SyncCollider(*c);
    for (Rigidbody* rb : w.bodies) {
        btRigidBody& b = w.Body(rb->mBody);
        if (rb->mass != rb->mSyncedMass || rb->drag != rb->mSyncedDrag || rb->angularDrag != rb->mSyncedAngularDrag ||
            rb->useGravity != rb->mSyncedGravity || rb->constraints != rb->mSyncedConstraints ||
            rb->collisionDetectionMode != rb->mSyncedCcd) {
            w.ApplyFields(*rb);
            w.Wake(b);
        }
        if (rb->mTransform->version() != rb->mSyncedVersion)
            w.TeleportFromTransform(*rb);
        rb->mStepStartVelocity = b.isActive() ? ToGlm(b.getLinearVelocity()) : glm::vec3(0.0f);
    }
    if (!w.pending.empty())
        w.FlushPending(); // colliders rebuilt above
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& w = *mImpl;
    SyncTransforms();
    for (Rigidbody* rb : w.forced) {
        btRigidBody& b = w.Body(rb->mBody);
        if (!rb->mKinematic) {
            b.applyCentralForce(ToBt(rb->mPendingForce));
            b.applyTorque(ToBt(rb->mPendingTorque));
            b.applyCentralImpulse(ToBt(rb->mPendingImpulse));
            b.applyTorqueImpulse(ToBt(rb->mPendingAngularImpulse));
            b.setAngularVelocity(b.getAngularVelocity() + ToBt(rb->mPendingAngularVelocityChange) * b.getAngularFactor());
            b.activate(true);
            rb->mStepStartVelocity = ToGlm(b.getLinearVelocity());
        }
        rb->mPendingForce = rb->mPendingTorque = rb->mPendingImpulse = glm::vec3(0.0f);
        rb->mPendingAngularImpulse = rb->mPendingAngularVelocityChange = glm::vec3(0.0f);
        rb->mForcesPending = false;
    }
    w.forced.clear();

    w.world.stepSimulation(dt, 0, dt);
    ++w.steps;

    ParentFrame parent;
    // Bullet's own list holds every dynamic body but none of the standing blocks set aside.
    const btAlignedObjectArray<btRigidBody*>& stepped = w.world.SteppedBodies();
    for (int i = 0; i < stepped.size(); ++i) {
        const btRigidBody& b = *stepped[i];
        auto* rb = static_cast<Rigidbody*>(b.getUserPointer());
        if (rb->mKinematic)
            continue;
        bool awake = b.isActive();
        if (awake || rb->mWasAwake) {
            const btTransform& pose = b.getWorldTransform();
            parent.Write(*rb->mTransform, ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
            rb->mSyncedVersion = rb->mTransform->version();
            for (Collider* c : rb->mColliders)
                c->mSyncedVersion = c->mTransform->version();
            for (Collider* c : rb->mTriggers)
                w.UpdateObjectPose(*c);
        }
        rb->mWasAwake = awake;
    }
    // The poses just written are in Bullet already; nothing else ran since this step's sync.
    // (A body nested under a moved body is still caught by the next whole-world sync.)
    Transform::TakeChanged(w.changed);

    w.contacts.Update(w.dispatcher, w.slots);
    w.contacts.Dispatch();
}

// ---- queries ----

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* nearest, std::vector<RaycastHit>* all) {
    if (!Queries::Accepts(direction, maxDistance))
        return false;
    SyncForQuery();
    return mImpl->queries.Raycast(mImpl->broadphase, origin, direction, maxDistance, layerMask, triggers, nearest, all);
}

void PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, QueryTriggerInteraction triggers,
                                 std::vector<Collider*>& out) {
    if (!Queries::Accepts(radius))
        return;
    SyncForQuery();
    mImpl->queries.OverlapSphere(mImpl->broadphase, center, radius, layerMask, triggers, out);
}

} // namespace bf
