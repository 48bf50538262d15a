#pragma once

#include "engine/core/Behaviour.h"

namespace bf {

/// A range target: destroyed by the first projectile that strikes it.
class Target : public Behaviour {
public:
    void OnCollisionEnter(const Collision& collision) override;
};

} // namespace bf
