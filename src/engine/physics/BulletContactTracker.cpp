#include "engine/physics/BulletContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletCollisionFilter.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace bf {
namespace {
// A pair starts touching when its surfaces come this close (units) or the solver pushes them
// apart; it stays touching for as long as Bullet keeps any contact point for it, so resting
// contacts do not flicker.
constexpr float cTouchDistance = 0.005f;
} // namespace

void PhysicsWorld::ContactTracker::Update(btCollisionDispatcher& dispatcher, const std::vector<ColliderSlot>& slots) {
    FindTouching(dispatcher);
    Diff(slots);
}

Collider* PhysicsWorld::ContactTracker::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == cKindCollider)
        return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != cKindBody)
        return nullptr;
    auto* body = static_cast<Rigidbody*>(object->getUserPointer());
    if (body->mColliders.empty())
        return nullptr;
    if (body->mCompound.IsValid() && childIndex >= 0 && childIndex < static_cast<int>(body->mColliders.size()))
        return body->mColliders[static_cast<size_t>(childIndex)];
    return body->mColliders[0];
}

bool PhysicsWorld::ContactTracker::Valid(const Pair& pair, const std::vector<ColliderSlot>& slots) {
    auto low = static_cast<size_t>(pair.key >> 32);
    auto high = static_cast<size_t>(pair.key & 0xffffffffu);
    return low < slots.size() && high < slots.size() && slots[low].collider != nullptr && slots[high].collider != nullptr &&
           slots[low].generation == pair.generationLow && slots[high].generation == pair.generationHigh;
}

glm::vec3 PhysicsWorld::ContactTracker::StartVelocity(const Collider& c) {
    Rigidbody* body = c.attachedRigidbody();
    return body != nullptr ? body->mStepStartVelocity : glm::vec3(0.0f);
}

void PhysicsWorld::ContactTracker::MakeEnter(const Found& f) {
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
    mEvents.push_back(std::move(e));
}

void PhysicsWorld::ContactTracker::FindTouching(btCollisionDispatcher& dispatcher) {
    mFound.clear();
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
        mFound.push_back({(low << 32) | high, m, a, b, minDistance, trigger});
    }
    std::sort(mFound.begin(), mFound.end(), [](const Found& x, const Found& y) {
        return x.key != y.key ? x.key < y.key : x.minDistance < y.minDistance;
    });
    // Several manifolds of one collider pair (compound shapes) count once; the nearest leads.
    mFound.erase(std::unique(mFound.begin(), mFound.end(), [](const Found& x, const Found& y) { return x.key == y.key; }), mFound.end());
}

void PhysicsWorld::ContactTracker::Diff(const std::vector<ColliderSlot>& slots) {
    mNext.clear();
    mEvents.clear();
    size_t i = 0, j = 0;
    while (i < mPrevious.size() || j < mFound.size()) {
        if (j == mFound.size() || (i < mPrevious.size() && mPrevious[i].key < mFound[j].key)) {
            const Pair& gone = mPrevious[i++];
            if (gone.trigger && Valid(gone, slots)) {
                Event e;
                e.kind = EventKind::TriggerExit;
                e.a = Ref<Collider>(slots[gone.key >> 32].collider);
                e.b = Ref<Collider>(slots[gone.key & 0xffffffffu].collider);
                mEvents.push_back(std::move(e));
            }
            continue;
        }
        const Found& f = mFound[j++];
        bool continued = false;
        if (i < mPrevious.size() && mPrevious[i].key == f.key) {
            continued = Valid(mPrevious[i], slots) && mPrevious[i].trigger == f.trigger;
            ++i;
        }
        if (!continued && f.minDistance > cTouchDistance)
            continue;
        auto low = static_cast<size_t>(f.key >> 32);
        auto high = static_cast<size_t>(f.key & 0xffffffffu);
        mNext.push_back({f.key, slots[low].generation, slots[high].generation, f.trigger});
        if (!continued)
            MakeEnter(f);
    }
    mPrevious.swap(mNext);
}

void PhysicsWorld::ContactTracker::Deliver(Collider& receiver, Collider& other, EventKind kind, const Collision* collision) {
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

Collision PhysicsWorld::ContactTracker::Describe(Collider& other, const Event& e, bool receiverIsA) {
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

void PhysicsWorld::ContactTracker::Dispatch() {
    // Callbacks may switch bodies, disable colliders or make new ones: work from a copy.
    std::vector<Event> delivering;
    delivering.swap(mEvents);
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

} // namespace bf
