#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicsId.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/ShapeDesc.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>

namespace bf {

class PhysicsWorld;
class Rigidbody;

/// A collision shape on a game object. It belongs to the nearest enabled `Rigidbody` on its
/// object or an ancestor (and then moves with it); without one it is static and follows its
/// transform. It takes part in the world while it is active and enabled.
///
/// Shapes are sized in local units and scaled by the transform's world scale. The settings may be
/// changed at any time; each setter lists the collider for the world, which picks the change up
/// before its next step or query. A
/// collider on a child object keeps the offset from its body that it had when it was attached.
/// A new kind of collider supplies the geometry below and `Describe`, nothing of the simulation.
class Collider : public Component {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    ~Collider() override;

    /// A trigger reports overlaps (`OnTriggerEnter`/`OnTriggerExit`) and never pushes anything.
    bool isTrigger() const { return mIsTrigger; }
    void SetTrigger(bool trigger);
    /// Centre of the shape in the object's local space.
    glm::vec3 center() const { return mCenter; }
    void SetCenter(const glm::vec3& center);

    /// World-axis-aligned box around the shape, at its transform's current pose.
    Bounds bounds() const;
    /// The rigid body this collider moves with, or null when it is static (or not enabled).
    Rigidbody* attachedRigidbody() const;
    /// The point of the shape nearest to `point` (world space); `point` itself when inside.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    /// Casts a ray against this collider alone; a ray that starts inside does not hit it.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity()) const;

    void OnEnable() override;
    void OnDisable() override;

    /// The world this collider is in, or null while it is in none.
    PhysicsWorld* world() const { return mWorld; }

protected:
    /// World pose of the shape's own frame (centre and rotation) and the absolute world scale.
    struct Frame {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    Frame WorldFrame() const;

    /// Shape-specific geometry, in the shape's own frame with the world scale applied.
    virtual glm::vec3 ClosestPointLocal(const glm::vec3& point, const glm::vec3& scale) const = 0;
    /// Ray in the shape frame (unit direction); true with the distance and outward normal on a hit.
    virtual bool RaycastLocal(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              const glm::vec3& scale, float& distance, glm::vec3& normal) const = 0;
    /// Half size along the world axes when the shape frame has the given rotation.
    virtual glm::vec3 WorldExtents(const glm::mat3& rotation, const glm::vec3& scale) const = 0;
    /// The shape in plain numbers at the given world scale; the world builds its own from it.
    virtual ShapeDesc Describe(const glm::vec3& scale) const = 0;
    /// Lists the collider for the world's next sync; each setter of a shape setting calls it.
    void MarkChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    bool mIsTrigger = false;
    glm::vec3 mCenter{0.0f};

    PhysicsWorld* mWorld = nullptr;        // the world it is in, while it is in one
    int mSlot = -1;                        // index in the world's collider table; -1 when not in the world
    int mChangedIndex = -1;                // place in the world's list of changed colliders while listed
    Rigidbody* mBody = nullptr;            // body this collider is attached to while in the world
    ShapeId mShape;                        // the world's shape built from mSyncedShape
    BodyId mObject;                        // own object when static or a trigger
    int mChildIndex = 0;                   // index among its body's solid colliders
    Transform* mTransform = nullptr;
    uint64_t mSyncedVersion = 0;
    ShapeDesc mSyncedShape;                // at mSyncedScale
    glm::vec3 mSyncedScale{1.0f};
    bool mSyncedTrigger = false;
};

} // namespace bf
