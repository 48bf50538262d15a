#pragma once

#include "engine/render/Sprites.h"

#include <glm/glm.hpp>

namespace bf {

/// The game's own sprites in the sprite library: the four ammunition kinds, the coin and the
/// chest, closed and open. Scene files name them ("AmmoSingle", "Coin", "ChestOpen").
class GameSprites {
public:
    /// Paints them into the library; again is harmless.
    static void Register();
    /// The chest of the victory screen, closed and open (registered on first use, for screens
    /// built in code).
    static SpriteId ChestClosed();
    static SpriteId ChestOpen();
    /// Paints a shaded iron ball of radius `r` (pixels) around `c` (the ammunition's and the icon's).
    static void PaintBall(SpritePainter& painter, glm::vec2 c, float r);
};

} // namespace bf
