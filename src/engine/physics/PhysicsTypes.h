#pragma once

namespace bf {

/// Registers the physics components (bodies and colliders) with the scene type registry.
void RegisterPhysicsTypes();

} // namespace bf
