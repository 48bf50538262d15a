#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsId.h"
#include "engine/physics/RigidbodyConstraints.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace bf {

class Collider;
class PhysicsWorld;
class Rigidbody;

/// Told of the changes of the bodies it watches: their kinematic flag, and their going.
class BodyWatcher {
public:
    /// `body`'s kinematic flag changed, or the body is going (`going`; it forgets the watcher
    /// then). `key` is the one the watcher gave with `Rigidbody::AddWatcher`.
    virtual void OnBodyChanged(Rigidbody& body, uint32_t key, bool going) = 0;

protected:
    ~BodyWatcher() = default;
};

/// Puts its object under the physics simulation. The colliders on its object and on children
/// without a body of their own make up its shape; a body with no solid collider moves but
/// touches nothing. Its centre of mass is its object's origin.
///
/// A dynamic body is moved by the simulation, which writes its pose to the transform after
/// each fixed step; setting the transform of a dynamic body teleports it. A kinematic body
/// follows its transform (read before each step), pushes dynamic bodies out of its way and
/// is moved by nothing else. Its settings may be changed at any time; they take effect at the next
/// step (or query), and only a changed body costs the step anything.
class Rigidbody final : public Component {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    ~Rigidbody() override;

    /// Mass in kg (at least 1e-4).
    float mass() const { return mMass; }
    void SetMass(float mass);
    /// Linear drag per second: each step scales the velocity by 1 / (1 + drag × dt).
    float drag() const { return mDrag; }
    void SetDrag(float drag);
    /// Angular drag per second, in the same way.
    float angularDrag() const { return mAngularDrag; }
    void SetAngularDrag(float angularDrag);
    /// Whether `Physics::gravity` accelerates this body.
    bool useGravity() const { return mUseGravity; }
    void SetUseGravity(bool useGravity);
    /// World axes along or about which the body may not move.
    RigidbodyConstraints constraints() const { return mConstraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    /// Continuous (the default) sweeps fast bodies so that they cannot pass through others.
    CollisionDetectionMode collisionDetectionMode() const { return mCollisionDetectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    /// True when the body follows its transform instead of being simulated.
    bool isKinematic() const { return mKinematic; }
    /// Switches between kinematic and dynamic at once; the body keeps its pose either way.
    /// Becoming kinematic stops the body; becoming dynamic starts it at rest and awake.
    void SetKinematic(bool kinematic);
    /// From now on `watcher` hears of this body's kinematic changes and of its going, with
    /// `key`, until it is removed or the body goes. Code mirroring the flag keeps its copy true
    /// this way. A watcher being told of a change must not add or remove watches of this body.
    void AddWatcher(BodyWatcher& watcher, uint32_t key);
    /// Stops telling `watcher` (the entry with `key`); nothing when it is not watching.
    void RemoveWatcher(BodyWatcher& watcher, uint32_t key);

    /// The world this body is simulated in, or null while it is in none.
    PhysicsWorld* world() const { return mWorld; }
    /// The world's handle of this body; names nothing while it is in no world.
    BodyId bodyId() const { return mBody; }

    /// Linear velocity in m/s (for a kinematic body: its motion over the last step).
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    /// Angular velocity in rad/s about the world axes.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);

    /// World position of the body (its object's origin).
    glm::vec3 position() const;
    /// Moves body and transform at once (a teleport: no sweep, velocity kept).
    void SetPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& rotation);
    /// Moves a kinematic body to the pose over the next step, pushing what is in the way.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    /// Adds a force through the centre of mass; acts over the next fixed step. Ignored while kinematic.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a force at a world point, which also turns the body.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& point, ForceMode mode = ForceMode::Force);
    /// Adds a torque about the world axes (N·m, or the mode's unit).
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from an explosion. Let d be the distance from `explosionPosition` to
    /// the closest point P of the body's solid colliders (the body's position when it has none).
    /// When d <= `explosionRadius` the body receives `explosionForce × (1 − d / explosionRadius)`
    /// (the full force when the radius is 0), in `mode`, applied at P, directed from the centre
    /// to P; when the centre is inside the body (d = 0) the direction runs from the centre to the
    /// body's position instead (straight up when those coincide). `upwardsModifier` lowers the
    /// centre by that many units for the direction only, which lifts the push. Nothing happens
    /// when d > `explosionRadius` or the body is kinematic.
    void AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    /// Puts the body to sleep at once (it wakes when touched or pushed).
    void Sleep();
    void WakeUp();
    /// True while the simulation skips the body because it has come to rest.
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    // Lists the body for the world's next sync (once, and only while it is in the world).
    void MarkChanged();
    void TellWatchers(bool going);
    void LeaveWorld();

    float mMass = 1.0f;
    float mDrag = 0.0f;
    float mAngularDrag = 0.05f;
    bool mUseGravity = true;
    RigidbodyConstraints mConstraints = RigidbodyConstraints::None;
    CollisionDetectionMode mCollisionDetectionMode = CollisionDetectionMode::Continuous;

    struct Watch {
        BodyWatcher* watcher;
        uint32_t key;
    };
    std::vector<Watch> mWatchers;

    PhysicsWorld* mWorld = nullptr;      // the world it is in, while it is in one
    int mSlot = -1;                      // index in the world's body table; -1 when not in the world
    int mChangedIndex = -1;              // place in the world's list of changed bodies while listed
    int mActiveIndex = -1;               // place in the world's list of bodies that may be moving
    BodyId mBody;                        // valid while in the world
    ShapeId mCompound;                   // set when several or offset colliders make the shape
    std::vector<Collider*> mColliders;   // solid colliders making the shape
    std::vector<Collider*> mTriggers;    // trigger colliders moving with the body
    Transform* mTransform = nullptr;
    bool mKinematic = false;
    bool mForcesPending = false;
    glm::vec3 mPendingForce{0.0f};
    glm::vec3 mPendingTorque{0.0f};
    glm::vec3 mPendingImpulse{0.0f};
    glm::vec3 mPendingAngularImpulse{0.0f};
    glm::vec3 mPendingAngularVelocityChange{0.0f};
    glm::vec3 mStartVelocity{0.0f};      // set before the body is in the world
    glm::vec3 mStartAngularVelocity{0.0f};
    glm::vec3 mStepStartVelocity{0.0f};  // velocity before step mStepStartStep, for contact reports
    uint64_t mStepStartStep = 0;         // zero velocity before any other step
    uint64_t mSyncedVersion = 0;
    float mSyncedMass = -1.0f;
    float mSyncedDrag = -1.0f;
    float mSyncedAngularDrag = -1.0f;
    bool mSyncedGravity = true;
    RigidbodyConstraints mSyncedConstraints = RigidbodyConstraints::None;
    CollisionDetectionMode mSyncedCcd = CollisionDetectionMode::Discrete;
};

} // namespace bf
