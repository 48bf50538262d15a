#pragma once

#include <cstdint>

namespace bf {

/// A handle to something the physics world owns, handed out by the world and valid until the
/// world takes it back; a default handle names nothing. The generation tells a reused slot
/// from the thing that held it before.
template <class Tag>
struct PhysicsId {
    uint32_t index = 0;
    /// 0 for a handle that names nothing.
    uint32_t generation = 0;
    /// The world that handed it out (each world has its own number).
    uint32_t world = 0;

    /// True when the handle names something (it may since have been taken back).
    bool IsValid() const { return generation != 0; }
    bool operator==(const PhysicsId&) const = default;
};

/// A simulated or static object in the world: a rigid body, or a collider's own object.
using BodyId = PhysicsId<struct BodyTag>;
/// A collision shape in the world, built from a `ShapeDesc` or made of several.
using ShapeId = PhysicsId<struct ShapeTag>;

} // namespace bf
