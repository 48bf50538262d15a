#pragma once

#include "engine/physics/Collider.h"

namespace bf {

/// A capsule collider: a cylinder with hemispherical ends along one local axis.
class CapsuleCollider : public Collider {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Radius in local units, scaled by the larger world scale across the axis.
    float radius() const { return mRadius; }
    void SetRadius(float radius);
    /// Full height including both ends, in local units, scaled by the world scale along the axis;
    /// never less than twice the radius.
    float height() const { return mHeight; }
    void SetHeight(float height);
    /// The local axis it lies along: 0 = X, 1 = Y, 2 = Z.
    int direction() const { return mDirection; }
    void SetDirection(int direction);

protected:
    glm::vec3 ClosestPointLocal(const glm::vec3& point, const glm::vec3& scale) const override;
    bool RaycastLocal(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const glm::vec3& scale,
                      float& distance, glm::vec3& normal) const override;
    glm::vec3 WorldExtents(const glm::mat3& rotation, const glm::vec3& scale) const override;
    ShapeDesc Describe(const glm::vec3& scale) const override;

private:
    /// Scaled radius and half length of the inner segment, and the axis index.
    void Scaled(const glm::vec3& scale, float& scaledRadius, float& halfSegment, int& axis) const;

    float mRadius = 0.5f;
    float mHeight = 2.0f;
    int mDirection = 1;
};

} // namespace bf
