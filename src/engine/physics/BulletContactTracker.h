#pragma once

// Private to the physics adapter: contact and trigger begin/end events from Bullet's manifolds.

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
    /// Reads the touching pairs from the dispatcher's manifolds and queues the events.
    void Update(btCollisionDispatcher& dispatcher, const std::vector<ColliderSlot>& slots);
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

    void FindTouching(btCollisionDispatcher& dispatcher);
    void Diff(const std::vector<ColliderSlot>& slots);
    void MakeEnter(const Found& found);
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    static bool Valid(const Pair& pair, const std::vector<ColliderSlot>& slots);
    static glm::vec3 StartVelocity(const Collider& collider);
    static void Deliver(Collider& receiver, Collider& other, EventKind kind, const Collision* collision);
    static Collision Describe(Collider& other, const Event& event, bool receiverIsA);

    std::vector<Found> mFound;
    std::vector<Pair> mPrevious;
    std::vector<Pair> mNext;
    std::vector<Event> mEvents;
};

} // namespace bf
