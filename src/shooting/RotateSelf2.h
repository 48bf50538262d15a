#pragma once

#include "engine/core/Behaviour.h"

#include <glm/glm.hpp>

namespace bf {

/// Spins a transform (not necessarily its own) at a steady rate about x, y and z.
class RotateSelf2 : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The transform that is turned.
    Ref<Transform> mTransform;
    /// Degrees per second about x, y and z.
    glm::vec3 mSpeed{0.0f};
    /// Add to the local Euler angles (true) or rotate in local space (false).
    bool mUseAngle = true;

    void Update() override;
};

} // namespace bf
