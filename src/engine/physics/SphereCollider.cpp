#include "engine/physics/SphereCollider.h"

#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace bf {

float SphereCollider::ScaledRadius(const glm::vec3& scale) const {
    return std::max(std::abs(mRadius) * std::max({scale.x, scale.y, scale.z}), 1e-3f);
}

glm::vec3 SphereCollider::ClosestPointLocal(const glm::vec3& point, const glm::vec3& scale) const {
    float r = ScaledRadius(scale);
    float length = glm::length(point);
    return length <= r ? point : point * (r / length);
}

bool SphereCollider::RaycastLocal(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const glm::vec3& scale,
                                  float& distance, glm::vec3& normal) const {
    float r = ScaledRadius(scale);
    float c = glm::dot(origin, origin) - r * r;
    if (c <= 0.0f)
        return false;
    float b = glm::dot(origin, direction);
    float disc = b * b - c;
    if (b > 0.0f || disc < 0.0f)
        return false;
    float t = -b - std::sqrt(disc);
    if (t > maxDistance)
        return false;
    distance = std::max(t, 0.0f);
    normal = glm::normalize(origin + direction * distance);
    return true;
}

glm::vec3 SphereCollider::WorldExtents(const glm::mat3&, const glm::vec3& scale) const { return glm::vec3(ScaledRadius(scale)); }

ShapeDesc SphereCollider::Describe(const glm::vec3& scale) const {
    ShapeDesc shape;
    shape.kind = ShapeKind::Sphere;
    shape.radius = ScaledRadius(scale);
    shape.center = center();
    return shape;
}

void SphereCollider::SetRadius(float radius) {
    if (radius == mRadius)
        return;
    mRadius = radius;
    MarkChanged();
}

void SphereCollider::RegisterType() {
    TypeRegistry::Register<SphereCollider>().Inherit("Collider").Property("radius", &SphereCollider::SetRadius);
}

} // namespace bf
