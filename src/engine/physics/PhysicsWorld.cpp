#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace bf {
namespace {

// Marks the world busy for a scope: it does not start afresh underneath itself.
class Busy {
public:
    explicit Busy(int& depth) : mDepth(depth) { ++mDepth; }
    ~Busy() { --mDepth; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    int& mDepth;
};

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

PhysicsWorld::PhysicsWorld() : mImpl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still in the world is let go: its components live on outside any world.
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
        rb->mChangedIndex = -1;
        rb->mActiveIndex = -1;
        rb->mForcesPending = false;
        rb->mWorld = nullptr;
    }
    for (auto& slot : w.slots) {
        if (Collider* c = slot.collider) {
            w.shapes.Remove(c->mShape);
            c->mBody = nullptr;
            c->mSlot = -1;
            c->mChangedIndex = -1;
            c->mWorld = nullptr;
        }
    }
}

PhysicsWorld& PhysicsWorld::Get() {
    Engine& engine = Engine::Current();
    if (auto* world = engine.GetSubsystem<PhysicsWorld>())
        return *world;
    return engine.AddSubsystem(std::make_unique<PhysicsWorld>());
}

PhysicsWorld& PhysicsWorld::Of(const GameObject& object) {
    if (const Scene* scene = object.scene(); scene != nullptr && !scene->systems().empty())
        if (auto* own = scene->GetSystem<PhysicsWorld>())
            return *own;
    return Get();
}

PhysicsWorld& PhysicsWorld::Active() {
    if (const Scene* scene = Engine::Current().activeScene(); scene != nullptr && !scene->systems().empty())
        if (auto* own = scene->GetSystem<PhysicsWorld>())
            return *own;
    return Get();
}

PhysicsWorld& PhysicsWorld::CreateFor(Scene& scene) {
    if (auto* own = scene.GetSystem<PhysicsWorld>())
        return *own;
    return scene.AddSystem(std::make_unique<PhysicsWorld>());
}

// Broadphase tree, pair cache, proxy numbers, body slots and contact history all shape how
// the next bodies are paired and solved: an emptied world takes none of it into what comes next.
void PhysicsWorld::RenewIfEmptied() {
    Impl& w = *mImpl;
    // Not from inside a step or query (a contact callback may add the first new thing): the
    // parts being walked there stay as they are.
    if (mBusy > 0 || !w.used || !w.bodies.empty() || w.colliderCount != 0)
        return;
    mPastSteps += w.steps;
    mPastSynced += w.synced;
    mPastQueries += w.queriesRun;
    ++mRenewals;
    mImpl = std::make_unique<Impl>();
}

size_t PhysicsWorld::bodyCount() const { return mImpl->bodies.size(); }
size_t PhysicsWorld::colliderCount() const { return mImpl->colliderCount; }
uint64_t PhysicsWorld::stepCount() const { return mPastSteps + mImpl->steps; }
uint64_t PhysicsWorld::syncedCount() const { return mPastSynced + mImpl->synced; }
uint64_t PhysicsWorld::queryCount() const { return mPastQueries + mImpl->queriesRun; }

size_t PhysicsWorld::awakeBodyCount() const {
    size_t count = 0;
    for (const Rigidbody* rb : mImpl->bodies)
        if (!rb->mKinematic && mImpl->Body(rb->mBody).isActive())
            ++count;
    return count;
}

// ---- bodies and colliders entering and leaving ----

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.mWorld != nullptr)
        return;
    RenewIfEmptied();
    Impl& w = *mImpl;
    w.Use();
    rb.mWorld = this;
    rb.mTransform = &rb.transform();
    rb.mTransform->Watch(w.watch);
    rb.mSlot = static_cast<int>(w.bodies.size());
    w.bodies.push_back(&rb);
    rb.mBody = w.CreateBody(rb);
    rb.mSyncedVersion = rb.mTransform->version();

    // Colliders that were static (or on an outer body) until now move over to this body. This
    // happens before the body enters Bullet so that it gets one broadphase proxy, in order.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
        if (w.Owns(*c) && c->mBody != &rb && w.FindBody(*c) == &rb && !TakeQueuedCollider(*c, rb)) {
            RemoveCollider(*c);
            Insert(*c);
        }
    w.RebuildBody(rb);
    btRigidBody& b = w.Body(rb.mBody);
    w.Enter(&b, &rb, 0, 0);

    b.setLinearVelocity(ToBt(rb.mStartVelocity));
    b.setAngularVelocity(ToBt(rb.mStartAngularVelocity));
    rb.mStartVelocity = rb.mStartAngularVelocity = glm::vec3(0.0f);
    w.MayMove(rb);
    if (rb.mPendingForce != glm::vec3(0.0f) || rb.mPendingImpulse != glm::vec3(0.0f) || rb.mPendingTorque != glm::vec3(0.0f) ||
        rb.mPendingAngularImpulse != glm::vec3(0.0f) || rb.mPendingAngularVelocityChange != glm::vec3(0.0f))
        QueueForces(rb);
}

bool PhysicsWorld::TakeQueuedCollider(Collider& c, Rigidbody& rb) {
    // A block's collider wakes just before its body: its static object has not entered Bullet
    // yet and its shape is as built, so the body takes both over instead of building them anew.
    Impl& w = *mImpl;
    if (c.mBody != nullptr || c.mSyncedTrigger || !c.mObject.IsValid() || Impl::InWorld(w.Object(c.mObject)) ||
        c.mSyncedVersion != c.mTransform->version() || Impl::ShapeChanged(c))
        return false;
    w.DestroyObject(c.mObject);
    ++w.slots[static_cast<size_t>(c.mSlot)].generation;
    c.mBody = &rb;
    rb.mColliders.push_back(&c);
    return true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    Impl& w = *mImpl;
    if (!w.Owns(rb))
        return;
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

    if (rb.mChangedIndex >= 0) {
        w.changedBodies[static_cast<size_t>(rb.mChangedIndex)] = nullptr;
        rb.mChangedIndex = -1;
    }
    if (rb.mActiveIndex >= 0) {
        w.active[static_cast<size_t>(rb.mActiveIndex)] = nullptr;
        rb.mActiveIndex = -1;
    }
    auto index = static_cast<size_t>(rb.mSlot);
    w.bodies[index] = w.bodies.back();
    w.bodies[index]->mSlot = static_cast<int>(index);
    w.bodies.pop_back();
    rb.mSlot = -1;
    rb.mWorld = nullptr;
    if (rb.mForcesPending) {
        w.forced.erase(std::remove(w.forced.begin(), w.forced.end(), &rb), w.forced.end());
        rb.mForcesPending = false;
    }

    // The colliders stay in the world as static ones (or join an outer body) unless they are going too.
    for (Collider* c : attached) {
        RemoveCollider(*c);
        if (c->isActiveAndEnabled() && !c->IsDestroyPending() && !c->gameObject().IsDestroyPending())
            Insert(*c);
    }
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.mWorld != nullptr)
        return;
    RenewIfEmptied();
    Insert(c);
}

void PhysicsWorld::Insert(Collider& c) {
    if (c.mWorld != nullptr)
        return;
    Impl& w = *mImpl;
    w.Use();
    c.mWorld = this;
    c.mTransform = &c.transform();
    c.mTransform->Watch(w.watch);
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

    c.mSyncedTrigger = c.mIsTrigger;
    c.mSyncedScale = glm::abs(c.mTransform->lossyScale());
    c.mSyncedVersion = c.mTransform->version();
    c.mSyncedShape = c.Describe(c.mSyncedScale);
    c.mShape = w.CreateShape(c.mSyncedShape);

    Rigidbody* body = w.FindBody(c);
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
    if (!mImpl->Owns(c))
        return;
    // A body whose object is going leaves with its first collider: rebuilding its shape for
    // each collider in turn would put it back into the broadphase once per collider.
    if (c.mBody != nullptr && c.mBody->gameObject().IsDestroyPending()) {
        RemoveBody(*c.mBody);
        if (c.mSlot < 0)
            return;
    }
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
    if (c.mChangedIndex >= 0) {
        w.changedColliders[static_cast<size_t>(c.mChangedIndex)] = nullptr;
        c.mChangedIndex = -1;
    }
    ColliderSlot& slot = w.slots[static_cast<size_t>(c.mSlot)];
    slot.collider = nullptr;
    ++slot.generation;
    w.freeSlots.push_back(c.mSlot);
    --w.colliderCount;
    c.mSlot = -1;
    c.mWorld = nullptr;
}

// ---- body state ----

void PhysicsWorld::ApplyKinematic(Rigidbody& rb) {
    Impl& w = *mImpl;
    if (!w.Owns(rb))
        return;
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
}

void PhysicsWorld::ListChanged(Rigidbody& rb) {
    if (rb.mChangedIndex >= 0 || !mImpl->Owns(rb))
        return;
    rb.mChangedIndex = static_cast<int>(mImpl->changedBodies.size());
    mImpl->changedBodies.push_back(&rb);
}

void PhysicsWorld::ListChanged(Collider& c) {
    if (c.mChangedIndex >= 0 || !mImpl->Owns(c))
        return;
    c.mChangedIndex = static_cast<int>(mImpl->changedColliders.size());
    mImpl->changedColliders.push_back(&c);
}

void PhysicsWorld::QueueForces(Rigidbody& rb) {
    if (rb.mForcesPending || !mImpl->Owns(rb))
        return;
    rb.mForcesPending = true;
    mImpl->forced.push_back(&rb);
}

glm::vec3 PhysicsWorld::LinearVelocity(BodyId body) const {
    const btRigidBody* b = mImpl->FindRigidBody(body);
    return b != nullptr ? ToGlm(b->getLinearVelocity()) : glm::vec3(0.0f);
}

bool PhysicsWorld::SetLinearVelocity(BodyId body, const glm::vec3& velocity) {
    btRigidBody* b = mImpl->FindRigidBody(body);
    if (b == nullptr)
        return false;
    mImpl->MayMove(*static_cast<Rigidbody*>(b->getUserPointer()));
    b->setLinearVelocity(ToBt(velocity));
    if (glm::dot(velocity, velocity) > 0.0f)
        mImpl->Wake(*b);
    return true;
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyId body) const {
    const btRigidBody* b = mImpl->FindRigidBody(body);
    return b != nullptr ? ToGlm(b->getAngularVelocity()) : glm::vec3(0.0f);
}

bool PhysicsWorld::SetAngularVelocity(BodyId body, const glm::vec3& angularVelocity) {
    btRigidBody* b = mImpl->FindRigidBody(body);
    if (b == nullptr)
        return false;
    mImpl->MayMove(*static_cast<Rigidbody*>(b->getUserPointer()));
    b->setAngularVelocity(ToBt(angularVelocity));
    if (glm::dot(angularVelocity, angularVelocity) > 0.0f)
        mImpl->Wake(*b);
    return true;
}

bool PhysicsWorld::Sleep(BodyId body) {
    btRigidBody* b = mImpl->FindRigidBody(body);
    if (b == nullptr)
        return false;
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
    return true;
}

bool PhysicsWorld::WakeUp(BodyId body) {
    btRigidBody* b = mImpl->FindRigidBody(body);
    if (b == nullptr)
        return false;
    mImpl->MayMove(*static_cast<Rigidbody*>(b->getUserPointer()));
    mImpl->Wake(*b);
    return true;
}

bool PhysicsWorld::IsAwake(BodyId body) const {
    const btRigidBody* b = mImpl->FindRigidBody(body);
    return b != nullptr && b->isActive();
}

bool PhysicsWorld::Names(BodyId body) const { return mImpl->FindRigidBody(body) != nullptr; }

// ---- stepping ----

void PhysicsWorld::SyncCollider(Collider& c) {
    Impl& w = *mImpl;
    ++w.synced;
    uint64_t version = c.mTransform->version();
    bool moved = version != c.mSyncedVersion;
    if (Impl::ShapeChanged(c) || (moved && glm::abs(c.mTransform->lossyScale()) != c.mSyncedScale)) {
        RemoveCollider(c);
        Insert(c);
        return;
    }
    if (moved) {
        if (c.mObject.IsValid())
            w.UpdateObjectPose(c);
        else
            c.mSyncedVersion = version;
    }
}

void PhysicsWorld::SyncGravity() {
    Impl& w = *mImpl;
    if (Physics::gravity == w.gravity)
        return;
    w.gravity = Physics::gravity;
    w.world.setGravity(ToBt(w.gravity)); // reaches only the bodies awake now
    for (Rigidbody* rb : w.bodies) {
        if (!rb->mUseGravity)
            continue;
        btRigidBody& b = w.Body(rb->mBody);
        b.setGravity(ToBt(w.gravity));
        if (!rb->mKinematic) {
            w.Wake(b);
            w.MayMove(*rb);
        }
    }
}

void PhysicsWorld::SyncTransformComponents(Transform& t) {
    Impl& w = *mImpl;
    for (const auto& component : t.gameObject().components()) {
        if (auto* c = dynamic_cast<Collider*>(component.get())) {
            if (w.Owns(*c))
                SyncCollider(*c);
        } else if (auto* rb = dynamic_cast<Rigidbody*>(component.get())) {
            if (!w.Owns(*rb))
                continue;
            ++w.synced;
            if (rb->mTransform->version() != rb->mSyncedVersion) {
                w.TeleportFromTransform(*rb);
                w.MayMove(*rb);
            }
        }
    }
}

void PhysicsWorld::SyncChangedTransforms() {
    Impl& w = *mImpl;
    w.watch.TakeChanged(w.changed);
    for (Transform* t : w.changed)
        if (t != nullptr)
            SyncTransformComponents(*t);
}

void PhysicsWorld::SyncDescendants(const Transform& t) {
    for (Transform* child : t.children()) {
        SyncTransformComponents(*child);
        SyncDescendants(*child);
    }
}

void PhysicsWorld::SyncChangedColliders() {
    Impl& w = *mImpl;
    for (size_t i = 0; i < w.changedColliders.size(); ++i) {
        Collider* c = w.changedColliders[i];
        if (c == nullptr)
            continue;
        c->mChangedIndex = -1;
        SyncCollider(*c);
    }
    w.changedColliders.clear();
}

void PhysicsWorld::SyncChangedBodies() {
    Impl& w = *mImpl;
    for (Rigidbody* rb : w.changedBodies) {
        if (rb == nullptr)
            continue;
        rb->mChangedIndex = -1;
        ++w.synced;
        // Set and set back, or set to what it was: nothing to do, and the body sleeps on.
        if (!Impl::FieldsChanged(*rb))
            continue;
        w.ApplyFields(*rb);
        w.Wake(w.Body(rb->mBody));
        w.MayMove(*rb);
    }
    w.changedBodies.clear();
}

void PhysicsWorld::SyncTransforms() {
    Impl& w = *mImpl;
    if (!w.pending.empty())
        w.FlushPending();
    SyncGravity();
    // Colliders first: a changed shape rebuilds its body before the body reads its fields.
    SyncChangedTransforms();
    SyncChangedColliders();
    SyncChangedBodies();
    if (!w.pending.empty())
        w.FlushPending(); // colliders rebuilt above
}

void PhysicsWorld::TakeStartVelocities() {
    Impl& w = *mImpl;
    w.carried.clear();
    for (Rigidbody* rb : w.active) {
        if (rb == nullptr)
            continue;
        rb->mActiveIndex = -1;
        const btRigidBody& b = w.Body(rb->mBody);
        rb->mStepStartVelocity = b.isActive() ? ToGlm(b.getLinearVelocity()) : glm::vec3(0.0f);
        rb->mStepStartStep = w.steps + 1;
        // Bullet gives a kinematic body the velocity of its last move, which it keeps into the next step.
        if (rb->mKinematic && b.isActive())
            w.carried.push_back(rb);
    }
    w.active.clear();
}

void PhysicsWorld::ApplyForces() {
    Impl& w = *mImpl;
    for (Rigidbody* rb : w.forced) {
        btRigidBody& b = w.Body(rb->mBody);
        if (!rb->mKinematic) {
            b.applyCentralForce(ToBt(rb->mPendingForce));
            b.applyTorque(ToBt(rb->mPendingTorque));
            b.applyCentralImpulse(ToBt(rb->mPendingImpulse));
            b.applyTorqueImpulse(ToBt(rb->mPendingAngularImpulse));
            b.setAngularVelocity(b.getAngularVelocity() + ToBt(rb->mPendingAngularVelocityChange) * b.getAngularFactor());
            w.Wake(b);
            rb->mStepStartVelocity = ToGlm(b.getLinearVelocity());
            rb->mStepStartStep = w.steps + 1;
        }
        rb->mPendingForce = rb->mPendingTorque = rb->mPendingImpulse = glm::vec3(0.0f);
        rb->mPendingAngularImpulse = rb->mPendingAngularVelocityChange = glm::vec3(0.0f);
        rb->mForcesPending = false;
    }
    w.forced.clear();
}

void PhysicsWorld::WriteBack() {
    Impl& w = *mImpl;
    ParentFrame parent;
    w.movedParents.clear();
    for (Rigidbody* rb : w.moved) {
        const btTransform& pose = w.Body(rb->mBody).getWorldTransform();
        parent.Write(*rb->mTransform, ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        rb->mSyncedVersion = rb->mTransform->version();
        for (Collider* c : rb->mColliders)
            c->mSyncedVersion = c->mTransform->version();
        for (Collider* c : rb->mTriggers)
            w.UpdateObjectPose(*c);
        if (rb->mTransform->childCount() != 0)
            w.movedParents.push_back(rb->mTransform);
    }
    // The poses just written are in Bullet already; nothing else ran since this step's sync.
    w.watch.TakeChanged(w.changed);
    // What has a pose of its own under a moved body (a body or trigger of a child object) follows it.
    for (const Transform* t : w.movedParents)
        SyncDescendants(*t);
    for (Rigidbody* rb : w.moved)
        w.MayMove(*rb);
    for (Rigidbody* rb : w.carried)
        w.MayMove(*rb);
    w.moved.clear();
}

void PhysicsWorld::FixedSteps(float frameDelta, int, float dt) {
    if (!mImpl->used)
        return;
    // The engine clock's rule, on the world's own account.
    mImpl->accumulator += frameDelta;
    int steps = 0;
    while (mImpl->accumulator + 1e-7 >= dt && steps < Engine::cMaxFixedSteps) {
        mImpl->accumulator -= dt;
        ++steps;
    }
    if (steps == Engine::cMaxFixedSteps)
        mImpl->accumulator = std::min(mImpl->accumulator, static_cast<double>(dt));
    // Read afresh after each step: a contact callback may empty the world and refill it.
    for (int i = 0; i < steps; ++i)
        FixedStep(dt);
}

double PhysicsWorld::clockPhase() const { return mImpl->accumulator; }

void PhysicsWorld::SetClockPhase(double seconds) {
    mImpl->Use();
    mImpl->accumulator = seconds;
}

void PhysicsWorld::FixedStep(float dt) {
    Busy busy(mBusy);
    Impl& w = *mImpl;
    SyncTransforms();
    TakeStartVelocities();
    ApplyForces();
    w.moved.clear();
    w.world.stepSimulation(dt, 0, dt);
    ++w.steps;
    WriteBack();
    w.contacts.Update(w.dispatcher, w.slots, w.steps);
    w.contacts.Dispatch();
}

// ---- queries ----

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* nearest, std::vector<RaycastHit>* all) {
    if (!Queries::Accepts(direction, maxDistance))
        return false;
    Busy busy(mBusy);
    ++mImpl->queriesRun;
    SyncTransforms();
    return mImpl->queries.Raycast(mImpl->broadphase, origin, direction, maxDistance, layerMask, triggers, nearest, all);
}

void PhysicsWorld::OpenQueryRegion(const glm::vec3& min, const glm::vec3& max) { mImpl->queries.OpenRegion(min, max); }

void PhysicsWorld::CloseQueryRegion() { mImpl->queries.CloseRegion(); }

void PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, QueryTriggerInteraction triggers,
                                 std::vector<Collider*>& out) {
    if (!Queries::Accepts(radius))
        return;
    Busy busy(mBusy);
    ++mImpl->queriesRun;
    SyncTransforms();
    mImpl->queries.OverlapSphere(mImpl->broadphase, center, radius, layerMask, triggers, out);
}

} // namespace bf
