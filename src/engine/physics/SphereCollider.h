#pragma once

#include "engine/physics/Collider.h"

namespace bf {

/// A sphere collider; the largest axis of the world scale scales its radius.
class SphereCollider : public Collider {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Radius in local units.
    float radius() const { return mRadius; }
    void SetRadius(float radius);

protected:
    glm::vec3 ClosestPointLocal(const glm::vec3& point, const glm::vec3& scale) const override;
    bool RaycastLocal(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const glm::vec3& scale,
                      float& distance, glm::vec3& normal) const override;
    glm::vec3 WorldExtents(const glm::mat3& rotation, const glm::vec3& scale) const override;
    ShapeDesc Describe(const glm::vec3& scale) const override;

private:
    friend class CapsuleCollider;
    float ScaledRadius(const glm::vec3& scale) const;

    float mRadius = 0.5f;
};

} // namespace bf
