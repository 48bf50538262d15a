#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

namespace bf {
namespace {

PhysicsWorld* sWorld = nullptr;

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

// A pair starts touching when its surfaces come this close (units) or the solver pushes them
// apart; it stays touching for as long as Bullet keeps any contact point for it, so resting
// contacts do not flicker.
constexpr float cTouchDistance = 0.005f;
// Rays without a length stop here, well past any level.
constexpr float cFarDistance = 1.0e5f;

Rigidbody* OwnerBody(const btCollisionObject* object) {
    if (object->getUserIndex() == cKindBody)
        return static_cast<Rigidbody*>(object->getUserPointer());
    if (object->getUserIndex() == cKindCollider)
        return static_cast<Collider*>(object->getUserPointer())->attachedRigidbody();
    return nullptr;
}

bool InMask(const Collider& collider, uint32_t layerMask) {
    int layer = collider.gameObject().layer;
    return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) != 0;
}

float DampingPerStep(float perSecond) {
    // Bullet scales velocity by (1 - d)^dt; this matches 1 / (1 + drag × dt) at the fixed step.
    float dt = Engine::cFixedDeltaTime;
    float keep = std::pow(1.0f + std::max(perSecond, 0.0f) * dt, -1.0f / dt);
    return std::clamp(1.0f - keep, 0.0f, 1.0f);
}

struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 || (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        // A body's triggers never report the body itself.
        Rigidbody* a = OwnerBody(static_cast<const btCollisionObject*>(p0->m_clientObject));
        return a == nullptr || a != OwnerBody(static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

struct CollectRay : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct CollectAabb : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

} // namespace

glm::vec3 Physics::gravity{0.0f, -9.81f, 0.0f};

struct PhysicsWorld::Impl {
    struct Slot {
        Collider* collider = nullptr;
        uint32_t generation = 0;
    };
    // A touching pair of colliders, keyed by their slots (lower slot in the high half).
    struct Pair {
        uint64_t key;
        uint32_t generationLow;
        uint32_t generationHigh;
        bool trigger;
    };
    struct Found {
        uint64_t key;
        const btPersistentManifold* manifold;
        Collider* a; // the manifold's first body's side
        Collider* b;
        float minDistance;
        bool trigger;
    };
    enum class EventKind { CollisionEnter, TriggerEnter, TriggerExit };
    struct Event {
        EventKind kind;
        Ref<Collider> a;
        Ref<Collider> b;
        std::vector<ContactPoint> contacts; // normals from b towards a
        glm::vec3 impulseOnA{0.0f};
        glm::vec3 velocityA{0.0f};
        glm::vec3 velocityB{0.0f};
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    OverlapFilter filter;
    btEmptyShape emptyShape;

    std::vector<Rigidbody*> bodies;
    std::vector<Rigidbody*> forced;
    std::vector<Slot> slots;
    std::vector<int> freeSlots;
    size_t colliderCount = 0;
    std::vector<Found> found;
    std::vector<Pair> previous;
    std::vector<Pair> next;
    std::vector<Event> events;
    std::vector<const btCollisionObject*> candidates;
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

    Impl() {
        world.setForceUpdateAllAabbs(false);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        gravity = Physics::gravity;
        world.setGravity(ToBt(gravity));
    }

    static bool InWorld(const btCollisionObject* object) { return object->getBroadphaseHandle() != nullptr; }

    void Enter(btCollisionObject* object, Rigidbody* body, int group, int mask) { pending.push_back({object, body, group, mask}); }

    void Leave(btCollisionObject* object) {
        if (!InWorld(object)) {
            pending.erase(std::remove_if(pending.begin(), pending.end(), [&](const PendingAdd& p) { return p.object == object; }),
                          pending.end());
            return;
        }
        if (auto* body = btRigidBody::upcast(object))
            world.removeRigidBody(body);
        else
            world.removeCollisionObject(object);
    }

    void FlushPending();

    // ---- bodies ----

    static Rigidbody* FindBody(const Collider& collider) {
        for (Transform* t = collider.mTransform; t != nullptr; t = t->parent())
            for (const auto& component : t->gameObject().components())
                if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body != nullptr && body->mSlot >= 0)
                    return body;
        return nullptr;
    }

    void ApplyFields(Rigidbody& rb) {
        btRigidBody& b = *rb.mBody;
        float mass = std::max(rb.mass, 1e-4f);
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
        b.setDamping(DampingPerStep(rb.drag), DampingPerStep(rb.angularDrag));
        if (rb.useGravity) {
            b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(ToBt(gravity));
        } else {
            b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(btVector3(0, 0, 0));
        }
        auto freeAxis = [&](RigidbodyConstraints flag) { return HasAll(rb.constraints, flag) ? 0.0f : 1.0f; };
        b.setLinearFactor(btVector3(freeAxis(RigidbodyConstraints::FreezePositionX), freeAxis(RigidbodyConstraints::FreezePositionY),
                                    freeAxis(RigidbodyConstraints::FreezePositionZ)));
        b.setAngularFactor(btVector3(freeAxis(RigidbodyConstraints::FreezeRotationX), freeAxis(RigidbodyConstraints::FreezeRotationY),
                                     freeAxis(RigidbodyConstraints::FreezeRotationZ)));
        // Bullet's factors only filter new forces; a frozen axis also stops the motion it had.
        b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
        b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
        if (rb.collisionDetectionMode == CollisionDetectionMode::Continuous && !rb.mColliders.empty()) {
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
        rb.mSyncedMass = rb.mass;
        rb.mSyncedDrag = rb.drag;
        rb.mSyncedAngularDrag = rb.angularDrag;
        rb.mSyncedGravity = rb.useGravity;
        rb.mSyncedConstraints = rb.constraints;
        rb.mSyncedCcd = rb.collisionDetectionMode;
    }

    void ApplyFilter(Rigidbody& rb) {
        btBroadphaseProxy* proxy = rb.mBody->getBroadphaseHandle();
        if (proxy == nullptr)
            return;
        bool solid = !rb.mColliders.empty();
        proxy->m_collisionFilterGroup = solid ? (rb.mKinematic ? cGroupKinematic : cGroupDynamic) : 0;
        proxy->m_collisionFilterMask = solid ? (rb.mKinematic ? cMaskKinematic : cMaskDynamic) : 0;
        // A new proxy finds the pairs its new group allows (a freed block sitting on the ground).
        world.refreshBroadphaseProxy(rb.mBody);
    }

    void RebuildBody(Rigidbody& rb) {
        btCollisionShape* shape = &emptyShape;
        btCompoundShape* compound = nullptr;
        if (rb.mColliders.size() == 1 && rb.mColliders[0]->mTransform == rb.mTransform && rb.mColliders[0]->mSyncedCenter == glm::vec3(0.0f)) {
            shape = rb.mColliders[0]->mShape;
            rb.mColliders[0]->mChildIndex = 0;
        } else if (!rb.mColliders.empty()) {
            compound = new btCompoundShape(true, static_cast<int>(rb.mColliders.size()));
            btTransform inverse = ToBt(rb.mTransform->position(), rb.mTransform->rotation()).inverse();
            for (size_t i = 0; i < rb.mColliders.size(); ++i) {
                Collider* c = rb.mColliders[i];
                Collider::Frame f = c->WorldFrame();
                compound->addChildShape(inverse * ToBt(f.position, f.rotation), c->mShape);
                c->mChildIndex = static_cast<int>(i);
            }
            shape = compound;
        }
        btCollisionShape* old = rb.mCompound;
        rb.mBody->setCollisionShape(shape);
        rb.mCompound = compound;
        ApplyFields(rb);
        ApplyFilter(rb);
        delete old;
    }

    void TeleportFromTransform(Rigidbody& rb) {
        btTransform pose = ToBt(rb.mTransform->position(), rb.mTransform->rotation());
        btRigidBody& b = *rb.mBody;
        b.setWorldTransform(pose);
        if (!rb.mKinematic)
            b.setInterpolationWorldTransform(pose);
        b.activate(true);
        if (InWorld(&b))
            world.updateSingleAabb(&b);
        rb.mSyncedVersion = rb.mTransform->version();
    }

    // ---- colliders ----

    btCollisionObject* MakeObject(Collider& c, Rigidbody* body) {
        auto* object = new btCollisionObject();
        object->setCollisionShape(c.mShape);
        Collider::Frame f = c.WorldFrame();
        object->setWorldTransform(ToBt(f.position, f.rotation));
        object->setUserIndex(cKindCollider);
        object->setUserPointer(&c);
        int group, mask;
        if (c.mSyncedTrigger) {
            object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                      (body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
            // Triggers stay awake so that they notice sleeping bodies inside them.
            object->forceActivationState(DISABLE_DEACTIVATION);
            group = body != nullptr ? cGroupBodyTrigger : cGroupStaticTrigger;
            mask = body != nullptr ? cMaskBodyTrigger : cMaskStaticTrigger;
        } else {
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            object->forceActivationState(ISLAND_SLEEPING);
            group = cGroupStatic;
            mask = cMaskStatic;
        }
        Enter(object, nullptr, group, mask);
        return object;
    }

    void UpdateObjectPose(Collider& c) {
        Collider::Frame f = c.WorldFrame();
        c.mObject->setWorldTransform(ToBt(f.position, f.rotation));
        c.mObject->setInterpolationWorldTransform(c.mObject->getWorldTransform());
        if (InWorld(c.mObject))
            world.updateSingleAabb(c.mObject);
        c.mSyncedVersion = c.mTransform->version();
    }

    bool ShapeChanged(const Collider& c) const {
        return c.Dimensions() != c.mSyncedDimensions || c.center != c.mSyncedCenter || c.isTrigger != c.mSyncedTrigger;
    }

    // ---- contacts ----

    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const {
        if (object->getUserIndex() == cKindCollider)
            return static_cast<Collider*>(object->getUserPointer());
        if (object->getUserIndex() != cKindBody)
            return nullptr;
        auto* body = static_cast<Rigidbody*>(object->getUserPointer());
        if (body->mColliders.empty())
            return nullptr;
        if (body->mCompound != nullptr && childIndex >= 0 && childIndex < static_cast<int>(body->mColliders.size()))
            return body->mColliders[static_cast<size_t>(childIndex)];
        return body->mColliders[0];
    }

    bool Valid(const Pair& pair) const {
        auto low = static_cast<size_t>(pair.key >> 32);
        auto high = static_cast<size_t>(pair.key & 0xffffffffu);
        return low < slots.size() && high < slots.size() && slots[low].collider != nullptr && slots[high].collider != nullptr &&
               slots[low].generation == pair.generationLow && slots[high].generation == pair.generationHigh;
    }

    static glm::vec3 StartVelocity(const Collider& c) {
        Rigidbody* body = c.attachedRigidbody();
        return body != nullptr ? body->mStepStartVelocity : glm::vec3(0.0f);
    }

    void MakeEnter(const Found& f) {
        Event e;
        e.kind = f.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter;
        e.a = Ref<Collider>(f.a);
        e.b = Ref<Collider>(f.b);
        if (!f.trigger) {
            const btPersistentManifold& m = *f.manifold;
            for (int i = 0; i < m.getNumContacts(); ++i) {
                const btManifoldPoint& p = m.getContactPoint(i);
                ContactPoint cp;
                cp.point = ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
                cp.normal = ToGlm(p.m_normalWorldOnB);
                cp.separation = p.getDistance();
                e.contacts.push_back(cp);
                e.impulseOnA += ToGlm(p.m_normalWorldOnB * p.getAppliedImpulse());
            }
            e.velocityA = StartVelocity(*f.a);
            e.velocityB = StartVelocity(*f.b);
        }
        events.push_back(std::move(e));
    }

    void FindPairs() {
        found.clear();
        int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int points = m->getNumContacts();
            if (points == 0)
                continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            bool trigger = ((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
            if (!trigger && o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject())
                continue;
            const btManifoldPoint& first = m->getContactPoint(0);
            Collider* a = ColliderOf(o0, first.m_index0);
            Collider* b = ColliderOf(o1, first.m_index1);
            if (a == nullptr || b == nullptr || a == b)
                continue;
            float minDistance = first.getDistance();
            float impulse = first.getAppliedImpulse();
            for (int p = 1; p < points; ++p) {
                minDistance = std::min(minDistance, m->getContactPoint(p).getDistance());
                impulse += m->getContactPoint(p).getAppliedImpulse();
            }
            // The solver also stops bodies a hair before they touch: a contact that pushed has begun.
            if (impulse > 0.0f)
                minDistance = std::min(minDistance, cTouchDistance);
            auto low = static_cast<uint64_t>(std::min(a->mSlot, b->mSlot));
            auto high = static_cast<uint64_t>(std::max(a->mSlot, b->mSlot));
            found.push_back({(low << 32) | high, m, a, b, minDistance, trigger});
        }
        std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
            return x.key != y.key ? x.key < y.key : x.minDistance < y.minDistance;
        });
        // Several manifolds of one collider pair (compound shapes) count once; the nearest leads.
        found.erase(std::unique(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.key == y.key; }), found.end());

        next.clear();
        events.clear();
        size_t i = 0, j = 0;
        while (i < previous.size() || j < found.size()) {
            if (j == found.size() || (i < previous.size() && previous[i].key < found[j].key)) {
                const Pair& gone = previous[i++];
                if (gone.trigger && Valid(gone)) {
                    Event e;
                    e.kind = EventKind::TriggerExit;
                    e.a = Ref<Collider>(slots[gone.key >> 32].collider);
                    e.b = Ref<Collider>(slots[gone.key & 0xffffffffu].collider);
                    events.push_back(std::move(e));
                }
                continue;
            }
            const Found& f = found[j++];
            bool continued = false;
            if (i < previous.size() && previous[i].key == f.key) {
                continued = Valid(previous[i]) && previous[i].trigger == f.trigger;
                ++i;
            }
            if (!continued && f.minDistance > cTouchDistance)
                continue;
            auto low = static_cast<size_t>(f.key >> 32);
            auto high = static_cast<size_t>(f.key & 0xffffffffu);
            next.push_back({f.key, slots[low].generation, slots[high].generation, f.trigger});
            if (!continued)
                MakeEnter(f);
        }
        previous.swap(next);
    }

    static void Deliver(Collider& receiver, Collider& other, EventKind kind, const Collision* collision) {
        GameObject* objects[2] = {&receiver.gameObject(), nullptr};
        if (Rigidbody* body = receiver.attachedRigidbody(); body != nullptr && &body->gameObject() != objects[0])
            objects[1] = &body->gameObject();
        for (GameObject* object : objects) {
            if (object == nullptr)
                continue;
            std::vector<Ref<Behaviour>> targets;
            for (const auto& component : object->components())
                if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
                    targets.emplace_back(behaviour);
            for (const Ref<Behaviour>& target : targets) {
                Behaviour* b = target.get();
                if (b == nullptr || !b->isActiveAndEnabled() || b->IsDestroyPending())
                    continue;
                switch (kind) {
                case EventKind::CollisionEnter:
                    Engine::Guarded(*b, "OnCollisionEnter", [&] { b->OnCollisionEnter(*collision); });
                    break;
                case EventKind::TriggerEnter:
                    Engine::Guarded(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(other); });
                    break;
                case EventKind::TriggerExit:
                    Engine::Guarded(*b, "OnTriggerExit", [&] { b->OnTriggerExit(other); });
                    break;
                }
            }
        }
    }

    static Collision Describe(Collider& other, const Event& e, bool receiverIsA) {
        Collision c;
        c.collider = &other;
        c.rigidbody = other.attachedRigidbody();
        c.gameObject = &other.gameObject();
        c.transform = &other.transform();
        c.contacts = e.contacts;
        float sign = receiverIsA ? 1.0f : -1.0f;
        for (ContactPoint& p : c.contacts)
            p.normal *= sign;
        c.impulse = e.impulseOnA * sign;
        c.relativeVelocity = receiverIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
        return c;
    }

    void Dispatch() {
        // Callbacks may switch bodies, disable colliders or make new ones: work from a copy.
        std::vector<Event> delivering;
        delivering.swap(events);
        for (const Event& e : delivering) {
            for (int side = 0; side < 2; ++side) {
                Collider* receiver = side == 0 ? e.a.get() : e.b.get();
                Collider* other = side == 0 ? e.b.get() : e.a.get();
                // Destruction is deferred, so both are normally alive; a receiver switched off by an
                // earlier callback is skipped by the active check in Deliver.
                if (receiver == nullptr || other == nullptr)
                    break;
                if (e.kind == EventKind::CollisionEnter) {
                    Collision collision = Describe(*other, e, side == 0);
                    Deliver(*receiver, *other, e.kind, &collision);
                } else {
                    Deliver(*receiver, *other, e.kind, nullptr);
                }
            }
        }
    }
};

void PhysicsWorld::Impl::FlushPending() {
    for (const PendingAdd& p : pending) {
        if (p.body == nullptr) {
            world.addCollisionObject(p.object, p.group, p.mask);
            continue;
        }
        Rigidbody& rb = *p.body;
        bool solid = !rb.mColliders.empty();
        world.addRigidBody(rb.mBody, solid ? (rb.mKinematic ? cGroupKinematic : cGroupDynamic) : 0,
                           solid ? (rb.mKinematic ? cMaskKinematic : cMaskDynamic) : 0);
        ApplyFields(rb); // adding resets gravity
    }
    pending.clear();
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : mImpl(std::make_unique<Impl>()) {
    if (sWorld == nullptr)
        sWorld = this;
}

PhysicsWorld::~PhysicsWorld() {
    Impl& w = *mImpl;
    for (auto& slot : w.slots) {
        if (Collider* c = slot.collider) {
            if (c->mObject != nullptr) {
                w.Leave(c->mObject);
                delete c->mObject;
            }
            c->mObject = nullptr;
        }
    }
    for (Rigidbody* rb : w.bodies) {
        w.Leave(rb->mBody);
        delete rb->mBody;
        delete rb->mCompound;
        rb->mBody = nullptr;
        rb->mCompound = nullptr;
        rb->mColliders.clear();
        rb->mTriggers.clear();
        rb->mSlot = -1;
        rb->mForcesPending = false;
    }
    for (auto& slot : w.slots) {
        if (Collider* c = slot.collider) {
            delete c->mShape;
            c->mShape = nullptr;
            c->mBody = nullptr;
            c->mSlot = -1;
        }
    }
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

size_t PhysicsWorld::awakeBodyCount() const {
    size_t count = 0;
    for (const Rigidbody* rb : mImpl->bodies)
        if (!rb->mKinematic && rb->mBody->isActive())
            ++count;
    return count;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.mSlot >= 0)
        return;
    Impl& w = *mImpl;
    rb.mTransform = &rb.transform();
    rb.mSlot = static_cast<int>(w.bodies.size());
    w.bodies.push_back(&rb);

    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass, 1e-4f), nullptr, &w.emptyShape, btVector3(1, 1, 1));
    rb.mBody = new btRigidBody(info);
    rb.mBody->setUserIndex(cKindBody);
    rb.mBody->setUserPointer(&rb);
    btTransform pose = ToBt(rb.mTransform->position(), rb.mTransform->rotation());
    rb.mBody->setWorldTransform(pose);
    rb.mBody->setInterpolationWorldTransform(pose);
    rb.mSyncedVersion = rb.mTransform->version();

    // Colliders that were static (or on an outer body) until now move over to this body. This
    // happens before the body enters Bullet so that it gets one broadphase proxy, in order.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
        if (c->mSlot >= 0 && Impl::FindBody(*c) == &rb && c->mBody != &rb) {
            RemoveCollider(*c);
            AddCollider(*c);
        }
    w.RebuildBody(rb);
    w.Enter(rb.mBody, &rb, 0, 0);

    rb.mBody->setLinearVelocity(ToBt(rb.mStartVelocity));
    rb.mBody->setAngularVelocity(ToBt(rb.mStartAngularVelocity));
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
        if (c->mObject != nullptr) {
            w.Leave(c->mObject);
            delete c->mObject;
            c->mObject = nullptr;
        }
        c->mBody = nullptr;
    }
    rb.mColliders.clear();
    rb.mTriggers.clear();
    w.Leave(rb.mBody);
    delete rb.mBody;
    rb.mBody = nullptr;
    delete rb.mCompound;
    rb.mCompound = nullptr;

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
    if (!w.freeSlots.empty()) {
        c.mSlot = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        c.mSlot = static_cast<int>(w.slots.size());
        w.slots.emplace_back();
    }
    Impl::Slot& slot = w.slots[static_cast<size_t>(c.mSlot)];
    slot.collider = &c;
    ++slot.generation;
    ++w.colliderCount;

    c.mSyncedDimensions = c.Dimensions();
    c.mSyncedCenter = c.center;
    c.mSyncedTrigger = c.isTrigger;
    c.mSyncedScale = glm::abs(c.mTransform->lossyScale());
    c.mSyncedVersion = c.mTransform->version();
    c.mShape = c.CreateShape(c.mSyncedScale);

    Rigidbody* body = Impl::FindBody(c);
    c.mBody = body;
    if (c.mSyncedTrigger) {
        c.mObject = w.MakeObject(c, body);
        if (body != nullptr)
            body->mTriggers.push_back(&c);
    } else if (body != nullptr) {
        body->mColliders.push_back(&c);
        w.RebuildBody(*body);
    } else {
        c.mObject = w.MakeObject(c, nullptr);
    }
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.mSlot < 0)
        return;
    Impl& w = *mImpl;
    if (c.mObject != nullptr) {
        w.Leave(c.mObject);
        delete c.mObject;
        c.mObject = nullptr;
    }
    if (Rigidbody* body = c.mBody) {
        auto& triggers = body->mTriggers;
        triggers.erase(std::remove(triggers.begin(), triggers.end(), &c), triggers.end());
        auto& solids = body->mColliders;
        if (std::find(solids.begin(), solids.end(), &c) != solids.end()) {
            solids.erase(std::remove(solids.begin(), solids.end(), &c), solids.end());
            w.RebuildBody(*body);
        }
    }
    delete c.mShape;
    c.mShape = nullptr;
    c.mBody = nullptr;
    Impl::Slot& slot = w.slots[static_cast<size_t>(c.mSlot)];
    slot.collider = nullptr;
    ++slot.generation;
    w.freeSlots.push_back(c.mSlot);
    --w.colliderCount;
    c.mSlot = -1;
}

void PhysicsWorld::ApplyKinematic(Rigidbody& rb) {
    if (rb.mBody == nullptr)
        return;
    Impl& w = *mImpl;
    btRigidBody& b = *rb.mBody;
    if (!rb.mKinematic && rb.mTransform->version() != rb.mSyncedVersion)
        w.TeleportFromTransform(rb);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.clearForces();
    b.setInterpolationWorldTransform(b.getWorldTransform());
    b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    w.ApplyFields(rb);
    b.forceActivationState(ACTIVE_TAG);
    b.setDeactivationTime(0.0f);
    w.ApplyFilter(rb);
    rb.mWasAwake = true;
}

void PhysicsWorld::QueueForces(Rigidbody& rb) {
    if (rb.mForcesPending || rb.mSlot < 0)
        return;
    rb.mForcesPending = true;
    mImpl->forced.push_back(&rb);
}

void PhysicsWorld::SyncTransforms() {
    Impl& w = *mImpl;
    if (!w.pending.empty())
        w.FlushPending();
    if (Physics::gravity != w.gravity) {
        w.gravity = Physics::gravity;
        w.world.setGravity(ToBt(w.gravity));
        for (Rigidbody* rb : w.bodies)
            if (rb->useGravity && !rb->mKinematic)
                rb->mBody->activate(true);
    }
    // Colliders first: a changed shape rebuilds its body before the body reads its fields.
    for (size_t i = 0; i < w.slots.size(); ++i) {
        Collider* c = w.slots[i].collider;
        if (c == nullptr)
            continue;
        uint64_t version = c->mTransform->version();
        bool moved = version != c->mSyncedVersion;
        if (w.ShapeChanged(*c) || (moved && glm::abs(c->mTransform->lossyScale()) != c->mSyncedScale)) {
            RemoveCollider(*c);
            AddCollider(*c);
            continue;
        }
        if (moved) {
            if (c->mObject != nullptr)
                w.UpdateObjectPose(*c);
            else
                c->mSyncedVersion = version;
        }
    }
    for (Rigidbody* rb : w.bodies) {
        if (rb->mass != rb->mSyncedMass || rb->drag != rb->mSyncedDrag || rb->angularDrag != rb->mSyncedAngularDrag ||
            rb->useGravity != rb->mSyncedGravity || rb->constraints != rb->mSyncedConstraints ||
            rb->collisionDetectionMode != rb->mSyncedCcd) {
            w.ApplyFields(*rb);
            rb->mBody->activate(true);
        }
        if (rb->mTransform->version() != rb->mSyncedVersion)
            w.TeleportFromTransform(*rb);
        rb->mStepStartVelocity = rb->mBody->isActive() ? ToGlm(rb->mBody->getLinearVelocity()) : glm::vec3(0.0f);
    }
    if (!w.pending.empty())
        w.FlushPending(); // colliders rebuilt above
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& w = *mImpl;
    SyncTransforms();
    for (Rigidbody* rb : w.forced) {
        btRigidBody& b = *rb->mBody;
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

    for (Rigidbody* rb : w.bodies) {
        if (rb->mKinematic)
            continue;
        bool awake = rb->mBody->isActive();
        if (awake || rb->mWasAwake) {
            const btTransform& pose = rb->mBody->getWorldTransform();
            rb->mTransform->SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
            rb->mSyncedVersion = rb->mTransform->version();
            for (Collider* c : rb->mColliders)
                c->mSyncedVersion = c->mTransform->version();
            for (Collider* c : rb->mTriggers)
                w.UpdateObjectPose(*c);
        }
        rb->mWasAwake = awake;
    }

    w.FindPairs();
    w.Dispatch();
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* nearest, std::vector<RaycastHit>* all) {
    float length = glm::length(direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f))
        return false;
    SyncTransforms();
    Impl& w = *mImpl;
    glm::vec3 unit = direction / length;
    float reach = std::min(maxDistance, cFarDistance);
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + unit * reach);

    w.candidates.clear();
    CollectRay callback;
    callback.out = &w.candidates;
    for (int i = 0; i < 3; ++i) {
        callback.m_rayDirectionInverse[i] = unit[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / unit[i];
        callback.m_signs[i] = callback.m_rayDirectionInverse[i] < 0.0f;
    }
    callback.m_lambda_max = reach;
    w.broadphase.rayTest(from, to, callback);

    bool any = false;
    Ray ray{origin, unit};
    auto consider = [&](Collider* c) {
        if (!InMask(*c, layerMask) || (c->mSyncedTrigger && triggers == QueryTriggerInteraction::Ignore))
            return;
        RaycastHit hit;
        if (!c->Raycast(ray, hit, reach))
            return;
        if (all != nullptr)
            all->push_back(hit);
        if (nearest != nullptr &&
            (!any || hit.distance < nearest->distance ||
             (hit.distance == nearest->distance && hit.collider->GetInstanceID() < nearest->collider->GetInstanceID())))
            *nearest = hit;
        any = true;
    };
    for (const btCollisionObject* object : w.candidates) {
        if (object->getUserIndex() == cKindCollider)
            consider(static_cast<Collider*>(object->getUserPointer()));
        else if (object->getUserIndex() == cKindBody)
            for (Collider* c : static_cast<Rigidbody*>(object->getUserPointer())->mColliders)
                consider(c);
    }
    if (all != nullptr)
        std::sort(all->begin(), all->end(), [](const RaycastHit& a, const RaycastHit& b) {
            return a.distance != b.distance ? a.distance < b.distance : a.collider->GetInstanceID() < b.collider->GetInstanceID();
        });
    return any;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> result;
    if (!(radius >= 0.0f) || !std::isfinite(radius))
        return result;
    SyncTransforms();
    Impl& w = *mImpl;
    w.candidates.clear();
    CollectAabb callback;
    callback.out = &w.candidates;
    w.broadphase.aabbTest(ToBt(center - glm::vec3(radius)), ToBt(center + glm::vec3(radius)), callback);
    auto consider = [&](Collider* c) {
        if (!InMask(*c, layerMask) || (c->mSyncedTrigger && triggers == QueryTriggerInteraction::Ignore))
            return;
        if (glm::length(c->ClosestPoint(center) - center) <= radius)
            result.push_back(c);
    };
    for (const btCollisionObject* object : w.candidates) {
        if (object->getUserIndex() == cKindCollider)
            consider(static_cast<Collider*>(object->getUserPointer()));
        else if (object->getUserIndex() == cKindBody)
            for (Collider* c : static_cast<Rigidbody*>(object->getUserPointer())->mColliders)
                consider(c);
    }
    std::sort(result.begin(), result.end(), [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return result;
}

} // namespace bf
