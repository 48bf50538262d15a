#include "engine/physics/BoxCollider.h"

#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace bf {
namespace {
constexpr float cMinHalf = 1e-3f;

glm::vec3 HalfSize(const glm::vec3& size, const glm::vec3& scale) { return glm::max(glm::abs(size) * 0.5f * scale, glm::vec3(cMinHalf)); }
} // namespace

glm::vec3 BoxCollider::ClosestPointLocal(const glm::vec3& point, const glm::vec3& scale) const {
    glm::vec3 half = HalfSize(mSize, scale);
    return glm::clamp(point, -half, half);
}

bool BoxCollider::RaycastLocal(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const glm::vec3& scale,
                               float& distance, glm::vec3& normal) const {
    glm::vec3 half = HalfSize(mSize, scale);
    if (glm::all(glm::lessThanEqual(glm::abs(origin), half)))
        return false;
    float enter = 0.0f;
    float exit = maxDistance;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-12f) {
            if (std::abs(origin[axis]) > half[axis])
                return false;
            continue;
        }
        float inv = 1.0f / direction[axis];
        float t0 = (-half[axis] - origin[axis]) * inv;
        float t1 = (half[axis] - origin[axis]) * inv;
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
        }
        exit = std::min(exit, t1);
        if (enter > exit)
            return false;
    }
    if (enterAxis < 0)
        return false;
    distance = enter;
    normal = glm::vec3(0.0f);
    normal[enterAxis] = direction[enterAxis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

glm::vec3 BoxCollider::WorldExtents(const glm::mat3& rotation, const glm::vec3& scale) const {
    glm::vec3 half = HalfSize(mSize, scale);
    return glm::abs(rotation[0]) * half.x + glm::abs(rotation[1]) * half.y + glm::abs(rotation[2]) * half.z;
}

ShapeDesc BoxCollider::Describe(const glm::vec3& scale) const {
    ShapeDesc shape;
    shape.kind = ShapeKind::Box;
    shape.halfExtents = HalfSize(mSize, scale);
    shape.center = center();
    return shape;
}

void BoxCollider::SetSize(const glm::vec3& size) {
    if (size == mSize)
        return;
    mSize = size;
    MarkChanged();
}

void BoxCollider::RegisterType() {
    TypeRegistry::Register<BoxCollider>().Inherit("Collider").Property("size", &BoxCollider::SetSize);
}

} // namespace bf
