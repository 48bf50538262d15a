#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace bf {

/// The sprites of the game, drawn procedurally into one atlas at start. White sprites
/// (panels, buttons, circles) are meant to be tinted with an image colour.
enum class SpriteId {
    None,         ///< nothing drawn (an invisible raycast target)
    White,        ///< a plain white square
    RoundedPanel, ///< a rounded rectangle with a soft edge, sliced
    Button,       ///< a rounded button with a bevel and a darker lip, sliced
    Bar,          ///< a fully rounded bar (progress bars), sliced
    Circle,
    Ring,
    AmmoSingle,   ///< one cannon ball
    AmmoFour,     ///< four balls
    AmmoPierce,   ///< a pointed ball with speed lines
    AmmoLaser,    ///< a beam
    Coin,
    ChestClosed,
    ChestOpen,
    Star,
    Sound,
    Music,
    Vibration,
    Lock,
    Arrow,        ///< pointing right
    Check,
    Cross,
    Gear,
    Restart,
    Video,        ///< a play symbol on a screen
    Crosshair,    ///< the aim icon
    Dot,          ///< a soft round dot (particles)
    DashedLine,   ///< one dash and one gap across; repeat it along a line
    Count
};

/// Where a sprite sits in the atlas.
struct SpriteInfo {
    glm::vec2 uvMin{0.0f};  ///< atlas texture coordinates, (0, 0) at the bottom left
    glm::vec2 uvMax{0.0f};
    glm::vec2 size{0.0f};   ///< in atlas pixels
    float border = 0.0f;    ///< the corner size in pixels that a sliced image keeps unscaled
};

/// The procedural sprite atlas.
class Sprites {
public:
    static constexpr int cAtlasSize = 1024;

    /// The sprite's place in the atlas (the atlas is drawn on first use).
    static const SpriteInfo& Info(SpriteId id);
    /// RGBA8 pixels of the atlas, row 0 at the bottom, straight alpha.
    static const std::vector<uint8_t>& AtlasPixels();
    /// Name as scene files write it ("RoundedPanel"), and back; throws std::invalid_argument.
    static const char* Name(SpriteId id);
    static SpriteId FromName(const std::string& name);
};

} // namespace bf
