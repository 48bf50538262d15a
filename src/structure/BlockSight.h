#pragma once

#include <glm/glm.hpp>

namespace bf {

class Camera;
class HitBox;
class ModelContrller;

/// What a player sees of the fort from the battle camera: the bots aim with it.
struct BlockSight {
    /// True when the camera's ray through the block's centre meets that block first; `screen`
    /// is then its centre on the screen in pixels.
    static bool InSight(HitBox* block, Camera& camera, glm::vec2& screen);
    /// The lowest standing block in sight, the nearest to the cannon among equals (on a tie the
    /// one listed later); false when none is in sight.
    static bool LowestInSight(ModelContrller& model, Camera& camera, glm::vec2& screen);
};

} // namespace bf
