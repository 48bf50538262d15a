#pragma once

#include "engine/core/Behaviour.h"
#include "shooting/TouchState.h"

#include <glm/glm.hpp>

namespace bf {

/// A turret that turns about the vertical towards the aimed spot by itself.
class Canon : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Turns to look at `hitPos` (world) at the turret's own height.
    void RotateCanon(const glm::vec3& hitPos);

    void Update() override;

private:
    void CheckHitPosition(const glm::vec3& pos);

    TouchState info = TouchState::None;
};

} // namespace bf
