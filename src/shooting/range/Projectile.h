#pragma once

#include "engine/core/Behaviour.h"

namespace bf {

/// A range projectile: removes itself a while after it is fired.
class Projectile : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Tag of the objects that count as projectiles on the range.
    static constexpr const char* cTag = "Projectile";
    /// Seconds a projectile lives.
    static constexpr float cLifetime = 15.0f;

    void Start() override;
};

} // namespace bf
