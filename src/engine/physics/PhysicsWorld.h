#pragma once

#include "engine/core/Subsystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsId.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace bf {

class Engine;
class GameObject;
class Scene;

class Collider;
class Rigidbody;

/// The engine's rigid-body world: one fixed step per `FixedStep`, then the contact and trigger
/// callbacks of that step. It owns every simulation object and names them to the components by
/// handle (`BodyId`, `ShapeId`); colliders describe their shapes as plain `ShapeDesc`s.
///
/// Each step: (1) kinematic bodies, static colliders and triggers whose transforms changed take
/// their poses, dynamic bodies whose transform was set are teleported, changed settings are
/// applied (the components list themselves when a transform or setter changes them, so a
/// standing world costs nothing here); (2) pending forces are applied and Bullet steps once by
/// dt; (3) the dynamic bodies Bullet moved write their poses to their transforms; (4) the touching pairs are compared with those of the
/// previous step, and `OnCollisionEnter`, `OnTriggerEnter` and `OnTriggerExit` go to every
/// active, enabled behaviour of both objects (and of the object carrying the body, for a
/// collider on a child). Each begin and each end is reported once. Contacts are reported only
/// when one side is a dynamic body; trigger overlaps when one side has a body (either kind).
/// A collider that is disabled or destroyed leaves its pairs silently: no exit is reported.
///
/// The world owns all of its state; nothing of it is shared with another world, so several can
/// live in one process. The engine has one, shared by its scenes; a scene may have one of its
/// own (`CreateFor`). A world that has emptied starts afresh when something enters it again
/// (a level swap leaves it empty): the next level plays as it would in a new process.
class PhysicsWorld final : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The running engine's shared world, plugged into the engine on first use.
    static PhysicsWorld& Get();
    /// The world the object's components take part in: its scene's own, else the engine's shared one.
    static PhysicsWorld& Of(const GameObject& object);
    /// The world of the active scene, as `Of` finds it (the engine's shared one without an active scene).
    static PhysicsWorld& Active();
    /// Gives `scene` a world of its own (once; later calls return it). Its objects take part in
    /// it from their next enable; it goes with the scene.
    static PhysicsWorld& CreateFor(Scene& scene);

    /// The frame's steps by the world's own clock of fixed steps, which starts when the first
    /// thing enters the world (afresh after it emptied): a level's steps fall on the same frames
    /// of it however long the game ran before. At most `Engine::cMaxFixedSteps` a frame.
    void FixedSteps(float frameDelta, int engineSteps, float dt) override;
    /// Seconds of frame time the world's clock holds towards its next step.
    double clockPhase() const;
    /// Sets that time: a level played again from a shot link meets its steps on the same
    /// frames as when it was played, however many frames it took to load either time.
    void SetClockPhase(double seconds);
    /// One step of `dt` seconds (the engine passes 0.02).
    void FixedStep(float dt) override;
    /// Brings Bullet up to date with every transform and setting changed since the last sync;
    /// costs only what changed.
    void SyncTransforms();

    /// Counts, for tests and tools.
    size_t bodyCount() const;
    size_t colliderCount() const;
    /// Bodies currently awake and dynamic.
    size_t awakeBodyCount() const;
    /// Steps run since the world was made.
    uint64_t stepCount() const;
    /// Bodies and colliders looked at by syncs since the world was made (none for what stood still).
    uint64_t syncedCount() const;
    /// Ray and sphere queries run since the world was made.
    uint64_t queryCount() const;

    // Used by the components and queries.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ApplyKinematic(Rigidbody& body);
    /// Lists a body or collider whose settings were set, for the next sync.
    void ListChanged(Rigidbody& body);
    void ListChanged(Collider& collider);
    /// Times the world has started afresh after emptying.
    uint64_t renewCount() const { return mRenewals; }
    void QueueForces(Rigidbody& body);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* nearest, std::vector<RaycastHit>* all);
    void OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, QueryTriggerInteraction triggers, std::vector<Collider*>& out);
    /// Rays inside the box take their candidates from one pass over it (`Physics::QueryRegion`).
    void OpenQueryRegion(const glm::vec3& min, const glm::vec3& max);
    /// Back to a tree walk per ray.
    void CloseQueryRegion();

    // Handles from outside are checked: a stale one, one of another world or one that names no
    // body is refused (a zero answer, or false and nothing done).
    /// True when `body` names a rigid body of this world now.
    bool Names(BodyId body) const;
    /// Linear velocity of a body, m/s.
    glm::vec3 LinearVelocity(BodyId body) const;
    /// Sets a body's linear velocity; a non-zero one wakes it.
    bool SetLinearVelocity(BodyId body, const glm::vec3& velocity);
    /// Angular velocity of a body about the world axes, rad/s.
    glm::vec3 AngularVelocity(BodyId body) const;
    /// Sets a body's angular velocity; a non-zero one wakes it.
    bool SetAngularVelocity(BodyId body, const glm::vec3& angularVelocity);
    /// Stops a body and puts it to sleep.
    bool Sleep(BodyId body);
    /// Wakes a body.
    bool WakeUp(BodyId body);
    /// True while the simulation moves the body (false once it has come to rest, or for a handle it refuses).
    bool IsAwake(BodyId body) const;

private:
    bool TakeQueuedCollider(Collider& c, Rigidbody& body);
    void RenewIfEmptied();
    void Insert(Collider& c);
    void SyncGravity();
    void SyncChangedTransforms();
    void SyncTransformComponents(Transform& t);
    void SyncDescendants(const Transform& t);
    void SyncChangedColliders();
    void SyncChangedBodies();
    void SyncCollider(Collider& c);
    void TakeStartVelocities();
    void ApplyForces();
    void WriteBack();

    struct Impl;          // the simulation library's side
    class ContactTracker; // begin and end events from the touching pairs
    class Queries;        // rays and overlaps on the broadphase

    std::unique_ptr<Impl> mImpl;
    // Counts kept across renewals.
    uint64_t mPastSteps = 0;
    uint64_t mPastSynced = 0;
    uint64_t mPastQueries = 0;
    uint64_t mRenewals = 0;
    int mBusy = 0; // inside a step or query
};

} // namespace bf
