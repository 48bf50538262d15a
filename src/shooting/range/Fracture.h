#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/Template.h"

#include <memory>

namespace bf {

/// A breakable object: a projectile's hit swaps it for its broken version.
class Fracture : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The broken version that replaces the object.
    std::shared_ptr<const Template> fracturedObject;

    void OnCollisionEnter(const Collision& collision) override;
};

} // namespace bf
