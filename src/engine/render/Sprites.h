#pragma once

#include "engine/scene/FieldCodec.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bf {

class SpritePainter;

/// A sprite of the library. The engine's own shapes are named here; white ones (panels,
/// buttons, circles) are meant to be tinted with an image colour. A game's sprites take the
/// ids that `Sprites::Register` hands out, after these.
enum class SpriteId : uint16_t {
    None,         ///< nothing drawn (an invisible raycast target)
    White,        ///< a plain white square
    RoundedPanel, ///< a rounded rectangle with a soft edge, sliced
    Button,       ///< a rounded button with a bevel and a darker lip, sliced
    Bar,          ///< a fully rounded bar (progress bars), sliced
    Circle,
    Ring,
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
    BuiltInCount  ///< the first id a registered sprite gets
};

/// Where a sprite sits in the atlas.
struct SpriteInfo {
    glm::vec2 uvMin{0.0f};  ///< atlas texture coordinates, (0, 0) at the bottom left
    glm::vec2 uvMax{0.0f};
    glm::vec2 size{0.0f};   ///< in atlas pixels
    float border = 0.0f;    ///< the corner size in pixels that a sliced image keeps unscaled
};

/// How a registered sprite uses its cell.
struct SpriteLayout {
    float border = 0.0f;     ///< corner size in pixels kept unscaled when sliced
    bool fullCell = false;   ///< samples the whole cell, gutter included (plain fills, repeated patterns)
    float height = 1.0f;     ///< share of the cell's height in use, centred (a bar uses half)
};

/// Paints one sprite into its atlas cell.
using SpritePaint = std::function<void(SpritePainter&)>;

/// The sprite library: named procedural sprites, each painted once into its cell of one atlas
/// when the atlas's pixels are first asked for (never, headless). The engine's shapes are there
/// from the start; a game registers its own at start-up, before a renderer uploads the atlas.
class Sprites {
public:
    static constexpr int cAtlasSize = 1024;
    /// Side of a sprite's cell in atlas pixels.
    static constexpr int cCell = 128;

    /// Registers a sprite under `name` and returns its id; a name already there keeps its sprite
    /// and id. `paint` is kept and runs at the next `AtlasPixels`, so it must not refer to
    /// anything that ends sooner. Throws std::length_error when the atlas is full.
    static SpriteId Register(const std::string& name, const SpritePaint& paint, SpriteLayout layout = {});
    /// The sprite's place in the atlas.
    static const SpriteInfo& Info(SpriteId id);
    /// RGBA8 pixels of the atlas, row 0 at the bottom, straight alpha; paints what is not yet
    /// painted (the exception of a failing paint passes through; its cell stays empty).
    static const std::vector<uint8_t>& AtlasPixels();
    /// True when every atlas texel that a linear filter can read inside the texture rectangle
    /// `uvMin`..`uvMax` is painted fully opaque (false before the atlas is painted).
    static bool IsOpaque(glm::vec2 uvMin, glm::vec2 uvMax);
    /// Name as scene files write it ("RoundedPanel"), and back; throws std::invalid_argument.
    static const std::string& Name(SpriteId id);
    static SpriteId FromName(const std::string& name);
    /// Every name, in id order.
    static std::vector<std::string> Names();
};

/// A sprite by its name in the sprite library ("RoundedPanel", or one a game registered), or its id.
template <>
struct FieldCodec<SpriteId> {
    static void Decode(const nlohmann::json& value, SpriteId& out, FieldContext& context);
};

} // namespace bf
