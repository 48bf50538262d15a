#pragma once

namespace bf {

/// How `Rigidbody::AddForce` reads its vector. Every mode takes effect at the next fixed step.
enum class ForceMode {
    /// Newtons, applied over the step: velocity changes by F / mass × dt.
    Force,
    /// m/s², applied over the step regardless of mass: velocity changes by a × dt.
    Acceleration,
    /// N·s, applied at once at the step: velocity changes by J / mass.
    Impulse,
    /// m/s, applied at once at the step regardless of mass.
    VelocityChange,
};

} // namespace bf
