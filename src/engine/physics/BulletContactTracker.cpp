#include "engine/physics/BulletContactTracker.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletCollisionFilter.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <bit>

namespace bf {
namespace {
// A pair starts touching when its surfaces come this close (units) or the solver pushes them
// apart; it stays touching for as long as Bullet keeps any contact point for it, so resting
// contacts do not flicker.
constexpr float cTouchDistance = 0.005f;
} // namespace

void PhysicsWorld::ContactTracker::KeyIndex::Reset(size_t count) {
    size_t capacity = 16;
    while (capacity < count * 2)
        capacity *= 2;
    // The table in use is the front of the storage, sized to this step's keys so that it stays
    // dense in the cache; the storage only grows.
    ++mRound;
    if (capacity > mEntries.size() || mRound == 0) {
        mEntries.assign(std::max(capacity, mEntries.size()), Entry{0, 0, 0});
        mRound = 1;
    }
    mMask = capacity - 1;
    mShift = 64 - std::countr_zero(capacity);
}

int PhysicsWorld::ContactTracker::KeyIndex::Find(uint64_t key) const {
    if (mEntries.empty())
        return -1;
    for (size_t i = Home(key);; i = (i + 1) & mMask) {
        const Entry& e = mEntries[i];
        if (e.round != mRound)
            return -1;
        if (e.key == key)
            return e.value;
    }
}

void PhysicsWorld::ContactTracker::KeyIndex::Insert(uint64_t key, int index) {
    size_t i = Home(key);
    while (mEntries[i].round == mRound)
        i = (i + 1) & mMask;
    mEntries[i] = {key, index, mRound};
}

void PhysicsWorld::ContactTracker::Update(btCollisionDispatcher& dispatcher, const std::vector<ColliderSlot>& slots, uint64_t step) {
    mStep = step;
    FindTouching(dispatcher);
    Diff(slots);
}

Collider* PhysicsWorld::ContactTracker::ColliderOf(const btCollisionObject* object, int childIndex, bool& compound) {
    if (object->getUserIndex() == cKindCollider)
        return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != cKindBody)
        return nullptr;
    auto* body = static_cast<Rigidbody*>(object->getUserPointer());
    if (body->mColliders.empty())
        return nullptr;
    if (!body->mCompound.IsValid())
        return body->mColliders[0];
    compound = true;
    if (childIndex >= 0 && childIndex < static_cast<int>(body->mColliders.size()))
        return body->mColliders[static_cast<size_t>(childIndex)];
    return body->mColliders[0];
}

bool PhysicsWorld::ContactTracker::Valid(const Pair& pair, const std::vector<ColliderSlot>& slots) {
    auto low = static_cast<size_t>(pair.key >> 32);
    auto high = static_cast<size_t>(pair.key & 0xffffffffu);
    return low < slots.size() && high < slots.size() && slots[low].collider != nullptr && slots[high].collider != nullptr &&
           slots[low].generation == pair.generationLow && slots[high].generation == pair.generationHigh;
}

glm::vec3 PhysicsWorld::ContactTracker::StartVelocity(const Collider& c) const {
    // Only bodies that could have been moving were looked at before the step; the rest stood still.
    Rigidbody* body = c.attachedRigidbody();
    return body != nullptr && body->mStepStartStep == mStep ? body->mStepStartVelocity : glm::vec3(0.0f);
}

void PhysicsWorld::ContactTracker::MakeEnter(const Found& f) {
    Event e;
    e.key = f.key;
    e.kind = f.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter;
    e.a = Ref<Collider>(f.a);
    e.b = Ref<Collider>(f.b);
    if (!f.trigger) {
        const btPersistentManifold& m = *f.manifold;
        e.firstContact = static_cast<uint32_t>(mContacts.size());
        e.contactCount = static_cast<uint32_t>(m.getNumContacts());
        for (int i = 0; i < m.getNumContacts(); ++i) {
            const btManifoldPoint& p = m.getContactPoint(i);
            ContactPoint cp;
            cp.point = ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            cp.normal = ToGlm(p.m_normalWorldOnB);
            cp.separation = p.getDistance();
            mContacts.push_back(cp);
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
    mFoundIndex.Reset(static_cast<size_t>(count));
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
        bool compound = false;
        Collider* a = ColliderOf(o0, first.m_index0, compound);
        Collider* b = ColliderOf(o1, first.m_index1, compound);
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
        uint64_t key = (low << 32) | high;
        // Several manifolds of one collider pair (compound shapes) count once; the nearest leads.
        // Any other collider has an object of its own, and Bullet keeps one manifold per pair of
        // plain objects, so only pairs with a compound side can come twice.
        if (compound) {
            if (int known = mFoundIndex.Find(key); known >= 0) {
                Found& kept = mFound[static_cast<size_t>(known)];
                if (minDistance < kept.minDistance)
                    kept = {key, m, a, b, minDistance, trigger};
                continue;
            }
            mFoundIndex.Insert(key, static_cast<int>(mFound.size()));
        }
        mFound.push_back({key, m, a, b, minDistance, trigger});
    }
}

void PhysicsWorld::ContactTracker::Diff(const std::vector<ColliderSlot>& slots) {
    mNext.clear();
    mEvents.clear();
    mContacts.clear();
    mPreviousSeen.assign(mPrevious.size(), 0);
    for (const Found& f : mFound) {
        bool continued = false;
        if (int known = mPreviousIndex.Find(f.key); known >= 0) {
            const Pair& before = mPrevious[static_cast<size_t>(known)];
            mPreviousSeen[static_cast<size_t>(known)] = 1;
            continued = Valid(before, slots) && before.trigger == f.trigger;
        }
        if (!continued && f.minDistance > cTouchDistance)
            continue;
        auto low = static_cast<size_t>(f.key >> 32);
        auto high = static_cast<size_t>(f.key & 0xffffffffu);
        mNext.push_back({f.key, slots[low].generation, slots[high].generation, f.trigger});
        if (!continued)
            MakeEnter(f);
    }
    for (size_t i = 0; i < mPrevious.size(); ++i) {
        const Pair& gone = mPrevious[i];
        if (mPreviousSeen[i] != 0 || !gone.trigger || !Valid(gone, slots))
            continue;
        Event e;
        e.key = gone.key;
        e.kind = EventKind::TriggerExit;
        e.a = Ref<Collider>(slots[gone.key >> 32].collider);
        e.b = Ref<Collider>(slots[gone.key & 0xffffffffu].collider);
        mEvents.push_back(std::move(e));
    }
    std::sort(mEvents.begin(), mEvents.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
    mPrevious.swap(mNext);
    mPreviousIndex.Reset(mPrevious.size());
    for (size_t i = 0; i < mPrevious.size(); ++i)
        mPreviousIndex.Insert(mPrevious[i].key, static_cast<int>(i));
}

void PhysicsWorld::ContactTracker::Deliver(Collider& receiver, Collider& other, EventKind kind, const Collision* collision) {
    GameObject* objects[2] = {&receiver.gameObject(), nullptr};
    if (Rigidbody* body = receiver.attachedRigidbody(); body != nullptr && &body->gameObject() != objects[0])
        objects[1] = &body->gameObject();
    for (GameObject* object : objects) {
        if (object == nullptr)
            continue;
        mTargets.clear();
        for (const auto& component : object->components())
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
                mTargets.emplace_back(behaviour);
        for (const Ref<Behaviour>& target : mTargets) {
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

void PhysicsWorld::ContactTracker::Describe(Collider& other, const Event& e, bool receiverIsA, Collision& c) const {
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = &other.gameObject();
    c.transform = &other.transform();
    auto first = mDelivered.begin() + e.firstContact;
    c.contacts.assign(first, first + e.contactCount);
    float sign = receiverIsA ? 1.0f : -1.0f;
    for (ContactPoint& p : c.contacts)
        p.normal *= sign;
    c.impulse = e.impulseOnA * sign;
    c.relativeVelocity = receiverIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
}

void PhysicsWorld::ContactTracker::Dispatch() {
    // Callbacks may switch bodies, disable colliders or make new ones: work from a copy.
    mDelivering.swap(mEvents);
    mDelivered.swap(mContacts);
    for (const Event& e : mDelivering) {
        for (int side = 0; side < 2; ++side) {
            Collider* receiver = side == 0 ? e.a.get() : e.b.get();
            Collider* other = side == 0 ? e.b.get() : e.a.get();
            // Destruction is deferred, so both are normally alive; a receiver switched off by an
            // earlier callback is skipped by the active check in Deliver.
            if (receiver == nullptr || other == nullptr)
                break;
            if (e.kind == EventKind::CollisionEnter) {
                Describe(*other, e, side == 0, mCollision);
                Deliver(*receiver, *other, e.kind, &mCollision);
            } else {
                Deliver(*receiver, *other, e.kind, nullptr);
            }
        }
    }
    mDelivering.clear(); // drops the references; the capacity stays
}

} // namespace bf
