#pragma once

#include <glm/glm.hpp>

namespace bf {

/// A world-axis-aligned box given by its centre and half size.
struct Bounds {
    glm::vec3 center{0.0f};
    /// Half the size along each world axis.
    glm::vec3 extents{0.0f};

    Bounds() = default;
    /// A box of the given centre and full size.
    Bounds(const glm::vec3& boxCenter, const glm::vec3& boxSize) : center(boxCenter), extents(boxSize * 0.5f) {}

    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    /// True when the point lies inside or on the box.
    bool Contains(const glm::vec3& point) const;
    /// True when the two boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    /// Grows the box to take in the point.
    void Encapsulate(const glm::vec3& point);
    /// The point of the box nearest to `point` (the point itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
};

} // namespace bf
