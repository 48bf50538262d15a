#pragma once

#include "engine/core/Behaviour.h"

#include <glm/glm.hpp>

namespace bf {

/// Moves its object back and forth between two world points at a steady speed.
class TargetMovement : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// One end of the path (world position).
    glm::vec3 start{-15.0f, 3.0f, -20.0f};
    /// The end being approached.
    glm::vec3 goal{15.0f, 3.0f, -20.0f};
    /// Units per second.
    float speed = 2.0f;

    /// Length of the path, set at start.
    float Distance() const { return distance; }

    void Start() override;
    void Update() override;

private:
    glm::vec3 temp{0.0f};
    float time = 0.0f;
    float distance = 0.0f;
};

} // namespace bf
