#pragma once

#include "engine/core/Behaviour.h"

namespace bf {

/// A range target: destroyed by the first projectile that strikes it.
class Target : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    void OnCollisionEnter(const Collision& collision) override;
};

} // namespace bf
