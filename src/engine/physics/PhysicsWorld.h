#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace bf {

class Collider;
class Rigidbody;

/// The engine's rigid-body world on Bullet: one fixed step per `FixedStep`, then the contact
/// and trigger callbacks of that step.
///
/// Each step: (1) kinematic bodies, static colliders and triggers take their transforms'
/// poses, dynamic bodies whose transform was set are teleported, changed fields are applied;
/// (2) pending forces are applied and Bullet steps once by dt; (3) moving dynamic bodies write
/// their poses to their transforms; (4) the touching pairs are compared with those of the
/// previous step, and `OnCollisionEnter`, `OnTriggerEnter` and `OnTriggerExit` go to every
/// active, enabled behaviour of both objects (and of the object carrying the body, for a
/// collider on a child). Each begin and each end is reported once. Contacts are reported only
/// when one side is a dynamic body; trigger overlaps when one side has a body (either kind).
/// A collider that is disabled or destroyed leaves its pairs silently: no exit is reported.
class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The running engine's world, plugged into the engine on first use.
    static PhysicsWorld& Get();
    /// The running engine's world if one exists, else null (never creates one).
    static PhysicsWorld* Find();

    /// One step of `dt` seconds (the engine passes 0.02).
    void FixedStep(float dt) override;
    /// Brings Bullet up to date with transforms and fields moved since the last step (queries call it).
    void SyncTransforms();

    /// Counts, for tests and tools.
    size_t bodyCount() const;
    size_t colliderCount() const;
    /// Bodies currently awake and dynamic.
    size_t awakeBodyCount() const;
    /// Steps run since the world was made.
    uint64_t stepCount() const;

    // Used by the components and queries.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ApplyKinematic(Rigidbody& body);
    void QueueForces(Rigidbody& body);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* nearest, std::vector<RaycastHit>* all);
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, QueryTriggerInteraction triggers);

    struct Impl;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace bf
