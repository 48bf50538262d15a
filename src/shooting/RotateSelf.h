#pragma once

#include "engine/core/Behaviour.h"

#include <glm/glm.hpp>

namespace bf {

/// Orbits its object about another object's position by a fixed angle each frame.
class RotateSelf : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The centre of the orbit.
    Ref<Transform> mAroundWhere;
    /// World axis of the orbit.
    glm::vec3 mAxe{0.0f, 1.0f, 0.0f};
    /// Degrees per frame (not scaled by the frame time).
    float mSpeed = 10.0f;

    void Update() override;
};

} // namespace bf
