#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace bf {

class ModelContrller;

/// The colours the blocks are drawn in: a level's own palette, or for players who ask for it
/// a colour-safe one whose entries differ in brightness and carry each a pattern of its own,
/// so no two groups are told apart by hue alone.
class BlockPalette {
public:
    /// One look of a block.
    struct Look {
        glm::vec4 colour{1.0f};
        int pattern = 0; ///< `MeshRenderer::pattern`
    };

    /// The colour-safe entries, brightest first.
    static const std::vector<Look>& SafeLooks();

    static bool colourSafe() { return sColourSafe; }
    /// Switches the palette and redraws the standing structure, if any, in it.
    static void SetColourSafe(bool on);

    /// The look of block `block` of group `group` under a level palette (never empty).
    static Look Of(const std::vector<glm::vec4>& levelPalette, size_t group, size_t block);
    /// Gives every block of the structure the look of the current palette.
    static void Repaint(ModelContrller& structure);

private:
    static bool sColourSafe;
};

} // namespace bf
