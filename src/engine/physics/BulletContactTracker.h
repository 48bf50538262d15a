#pragma once

// Private to the physics adapter: contact and trigger begin/end events from Bullet's manifolds.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace bf {

/// An entry of the world's collider table; the generation changes each time the slot changes hands.
struct ColliderSlot {
    Collider* collider = nullptr;
    uint32_t generation = 0;
};

/// Finds the pairs touching after a step, compares them with those of the step before and
/// delivers each begin (contacts and triggers) and each trigger end once.
class PhysicsWorld::ContactTracker {
public:
    /// Reads the touching pairs from the dispatcher's manifolds after step number `step` and queues the events.
    void Update(btCollisionDispatcher& dispatcher, const std::vector<ColliderSlot>& slots, uint64_t step);
    /// Calls the behaviours of both sides for each queued event.
    void Dispatch();

private:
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
    // Pair key to index, open addressing; refilled each step without allocating once grown.
    class KeyIndex {
    public:
        /// Empties the index for up to `count` keys.
        void Reset(size_t count);
        /// The index stored for `key`, or -1.
        int Find(uint64_t key) const;
        /// Stores `index` for a key not yet present.
        void Insert(uint64_t key, int index);

    private:
        // Key and index side by side, so that a probe reads one cache line; an entry whose round
        // is not the current one is empty, so emptying the table writes nothing.
        struct Entry {
            uint64_t key;
            int32_t value;
            uint32_t round;
        };
        size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> mShift); }
        std::vector<Entry> mEntries;
        uint32_t mRound = 0;
        size_t mMask = 15;
        int mShift = 60;
    };
    enum class EventKind { CollisionEnter, TriggerEnter, TriggerExit };
    struct Event {
        uint64_t key; // events go out in pair order, whatever order Bullet keeps its manifolds in
        EventKind kind;
        Ref<Collider> a;
        Ref<Collider> b;
        uint32_t firstContact = 0;          // range in mContacts; normals from b towards a
        uint32_t contactCount = 0;
        glm::vec3 impulseOnA{0.0f};
        glm::vec3 velocityA{0.0f};
        glm::vec3 velocityB{0.0f};
    };

    void FindTouching(btCollisionDispatcher& dispatcher);
    void Diff(const std::vector<ColliderSlot>& slots);
    void MakeEnter(const Found& found);
    // `compound` is set when the object is a body of several colliders.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex, bool& compound);
    static bool Valid(const Pair& pair, const std::vector<ColliderSlot>& slots);
    glm::vec3 StartVelocity(const Collider& collider) const;
    void Deliver(Collider& receiver, Collider& other, EventKind kind, const Collision* collision);
    void Describe(Collider& other, const Event& event, bool receiverIsA, Collision& out) const;

    uint64_t mStep = 0;
    std::vector<Found> mFound;
    KeyIndex mFoundIndex;
    std::vector<Pair> mPrevious;
    KeyIndex mPreviousIndex;
    std::vector<char> mPreviousSeen;
    std::vector<Pair> mNext;
    // Buffers kept from step to step so that a step allocates nothing once they have grown.
    std::vector<Event> mEvents;
    std::vector<Event> mDelivering;
    std::vector<ContactPoint> mContacts;    // points of the queued enter events
    std::vector<ContactPoint> mDelivered;   // the same while they are delivered
    std::vector<Ref<Behaviour>> mTargets;
    Collision mCollision;
};

} // namespace bf
