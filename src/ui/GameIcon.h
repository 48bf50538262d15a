#pragma once

#include <cstdint>
#include <vector>

namespace bf {

class SpritePainter;

/// The game's icon (the desktop entry, the web app and the page's favicon): a cannonball
/// flying at a fort of blocks under a dusk sky, painted by the sprite code at any size.
class GameIcon {
public:
    /// Paints the icon over the painter's whole cell. A maskable icon fills the square edge to
    /// edge and keeps its picture inside the central circle that every launcher's mask leaves
    /// (80 % of the side); otherwise the sky is a rounded square on a clear background.
    static void Paint(SpritePainter& painter, bool maskable);
    /// RGBA8 pixels of a `size`-pixel square icon, row 0 at the bottom, straight alpha.
    static std::vector<uint8_t> Pixels(int size, bool maskable);
};

} // namespace bf
