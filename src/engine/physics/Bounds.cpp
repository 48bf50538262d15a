#include "engine/physics/Bounds.h"

#include <glm/common.hpp>

namespace bf {

bool Bounds::Contains(const glm::vec3& point) const {
    return glm::all(glm::lessThanEqual(glm::abs(point - center), extents));
}

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(glm::abs(other.center - center), extents + other.extents));
}

void Bounds::Encapsulate(const glm::vec3& point) {
    glm::vec3 lo = glm::min(min(), point);
    glm::vec3 hi = glm::max(max(), point);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

glm::vec3 Bounds::ClosestPoint(const glm::vec3& point) const { return glm::clamp(point, min(), max()); }

} // namespace bf
