#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace bf {

/// A fort being made in the editor: parts placed on a grid of cells over the ground, each
/// standing on the ground or on a platform, in one material. It becomes a level description
/// that is checked as a level file is, so what the editor accepts plays as a level does.
struct FortDraft {
    /// Cells of the grid across (x, centred on the cannon's line) and in depth (z, away from it).
    static constexpr int cGridWidth = 14;
    static constexpr int cGridDepth = 12;
    /// Most parts and platforms a fort holds.
    static constexpr int cMaxPieces = 12;
    /// Layers a part may rise to.
    static constexpr int cMaxHeight = 10;

    /// What a drag places.
    enum class Piece { Wall, Tower, Pyramid, Arch, Pillars, Platform };
    /// Pieces in the order the editor offers them.
    static constexpr Piece cPieces[] = {Piece::Wall, Piece::Tower, Piece::Pyramid, Piece::Arch, Piece::Pillars, Piece::Platform};
    /// Materials in the order the editor offers them (see BlockMaterial).
    static constexpr const char* cMaterials[] = {"wood", "brick", "stone", "granite"};

    /// One piece on the grid.
    struct Placed {
        Piece piece = Piece::Wall;
        /// The front left cell of its footprint and the footprint's cells across and in depth.
        glm::ivec2 corner{0};
        glm::ivec2 span{1};
        /// Layers it rises, and the layer it stands on (a platform's top, or 0).
        int height = 1;
        int base = 0;
        /// Its name in the description and in messages ("Wall 2").
        std::string name;
    };

    std::string title = "My fort";
    std::string material = "brick";
    /// Single-ball shots the fort takes; set from the bot's shots when it is tested.
    int par = 1;
    std::vector<Placed> pieces;

    /// Places `piece` over the cells from `from` to `to` (either corner first), `height` layers
    /// high (platforms take one). Returns "" when placed; else why not, leaving the draft as it was.
    std::string Place(Piece piece, glm::ivec2 from, glm::ivec2 to, int height);
    /// Removes the piece covering `cell` (the one on top when a platform carries another);
    /// false when no piece covers it. A platform still carrying a part stays.
    bool RemoveAt(glm::ivec2 cell);
    /// The piece covering `cell`, on top first; null for none.
    const Placed* At(glm::ivec2 cell) const;

    /// The level description of the draft, with its par.
    nlohmann::json Describe() const;
    /// "" when the draft plays as a level file does; else what is wrong, for the player.
    std::string Problem() const;
    /// Blocks the draft is laid out into; 0 when it does not lay out.
    int BlockCount() const;

    /// The word a piece is called by ("Wall", "Platform").
    static const char* PieceName(Piece piece);
    /// True for a cell of the grid.
    static bool OnGrid(glm::ivec2 cell);
};

} // namespace bf
