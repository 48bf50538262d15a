#pragma once

#include "engine/core/Behaviour.h"

namespace bf {

/// Turns its object about its own up axis while exactly one of the two flags is set.
class RotateObject : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    bool mIsRotateLeft = false;
    bool mIsRotateRight = false;
    /// Degrees per second.
    float mIsRotateSpeed = 60.0f;

    /// Turns left from now on at `speed` degrees per second.
    void RotateLeftWithSpeed(float speed);
    /// Turns right from now on at `speed` degrees per second.
    void RotateRightWithSpeed(float speed);

    void Update() override;
};

} // namespace bf
