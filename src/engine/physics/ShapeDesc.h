#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace bf {

/// The primitive a collision shape is made of.
enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

/// A collision shape in plain numbers, sized with the world scale already applied and laid out
/// in the shape's own frame (its centre, rotated with the object). Colliders describe
/// themselves with one; the physics world builds the simulation's shape from it.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    /// Box: half size along each local axis, in units.
    glm::vec3 halfExtents{0.0f};
    /// Sphere and capsule: radius in units.
    float radius = 0.0f;
    /// Capsule: half the length of the straight part between the two cap centres, in units.
    float halfHeight = 0.0f;
    /// Capsule: the local axis it lies along (0 = X, 1 = Y, 2 = Z).
    int axis = 1;
    /// Centre of the shape in the object's local space (unscaled).
    glm::vec3 center{0.0f};

    bool operator==(const ShapeDesc&) const = default;
};

} // namespace bf
