#pragma once

#include <cstdint>

namespace bf {

/// Axes along or about which a rigid body may not move (world axes); combine with `|`.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) & static_cast<uint32_t>(RigidbodyConstraints::FreezeAll));
}
/// True when every flag of `flags` is set in `value`.
constexpr bool HasAll(RigidbodyConstraints value, RigidbodyConstraints flags) { return (value & flags) == flags; }

/// Whether a body's motion is swept between steps.
enum class CollisionDetectionMode {
    /// Contacts are found at the step's poses only; fast small bodies can pass through thin ones.
    Discrete,
    /// A body that moves more than half its smallest size in a step is swept against the world,
    /// so a fast ball stops at the first surface on its path. Slow bodies cost nothing extra.
    Continuous,
};

} // namespace bf
