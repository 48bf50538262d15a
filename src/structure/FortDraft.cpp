#include "structure/FortDraft.h"

#include "structure/FortCode.h"
#include "structure/LevelDescription.h"
#include "structure/StructureLayout.h"

#include <fmt/format.h>

#include <algorithm>

namespace bf {
namespace {

using nlohmann::json;

// Bright colours that read against the meadow, the editor's ground.
constexpr const char* cPalette[] = {"#e07a5f", "#f2cc8f", "#3d5a80", "#98c1d9"};

bool Covers(const FortDraft::Placed& placed, glm::ivec2 cell) {
    return cell.x >= placed.corner.x && cell.x < placed.corner.x + placed.span.x && cell.y >= placed.corner.y &&
           cell.y < placed.corner.y + placed.span.y;
}

bool Meet(const FortDraft::Placed& a, const FortDraft::Placed& b) {
    const bool across = a.corner.x < b.corner.x + b.span.x && b.corner.x < a.corner.x + a.span.x;
    const bool deep = a.corner.y < b.corner.y + b.span.y && b.corner.y < a.corner.y + a.span.y;
    const bool up = a.base < b.base + b.height && b.base < a.base + a.height;
    return across && deep && up;
}

// The piece's shape settings in the description; the height may give way to what the shape
// can hold.
json PartOf(const FortDraft::Placed& placed) {
    const int w = placed.span.x, d = placed.span.y;
    int h = placed.height;
    json part = {{"name", placed.name}, {"group", 8}};
    switch (placed.piece) {
    case FortDraft::Piece::Tower:
        part.update({{"shape", "tower"}, {"size", {w, h, d}}, {"collapse", "rows"}});
        break;
    case FortDraft::Piece::Pyramid:
        part.update({{"shape", "pyramid"}, {"size", {w, std::min(h, w), d}}, {"collapse", "inwards"}});
        break;
    case FortDraft::Piece::Arch: {
        // Piers of two cells where there is room, and an opening that closes under the top.
        const int opening = w >= 6 ? w - 4 : w - 2;
        h = std::max(h, opening + 1);
        const int rise = std::min(2, h - opening);
        h = std::min(h, w - 1 + rise);
        part.update({{"shape", "arch"}, {"size", {w, h, d}}, {"opening", opening}, {"rise", rise}, {"collapse", "inwards"}});
        break;
    }
    case FortDraft::Piece::Pillars:
        part.update({{"shape", "pillars"}, {"size", {1, h, d}}, {"count", (w + 1) / 2}, {"gap", 1}, {"collapse", "columns"}});
        break;
    default:
        part.update({{"shape", "wall"}, {"size", {w, h, d}}, {"collapse", "columns"}});
        break;
    }
    part["at"] = {placed.corner.x - FortDraft::cGridWidth / 2, placed.base, placed.corner.y};
    return part;
}

// The smallest footprint each piece stands in, and why.
std::string TooSmall(FortDraft::Piece piece, glm::ivec2 span) {
    switch (piece) {
    case FortDraft::Piece::Tower:
        return span.x < 3 || span.y < 3 ? "A tower is hollow: drag at least 3 by 3 cells" : "";
    case FortDraft::Piece::Pyramid:
        return span.x < 3 ? "A pyramid needs at least 3 cells across" : "";
    case FortDraft::Piece::Arch:
        return span.x < 4 ? "An arch needs at least 4 cells across" : "";
    case FortDraft::Piece::Pillars:
        return span.x < 3 ? "Pillars need at least 3 cells across" : "";
    default:
        return "";
    }
}

} // namespace

const char* FortDraft::PieceName(Piece piece) {
    switch (piece) {
    case Piece::Wall:
        return "Wall";
    case Piece::Tower:
        return "Tower";
    case Piece::Pyramid:
        return "Pyramid";
    case Piece::Arch:
        return "Arch";
    case Piece::Pillars:
        return "Pillars";
    case Piece::Platform:
        return "Platform";
    }
    return "Part";
}

bool FortDraft::OnGrid(glm::ivec2 cell) { return cell.x >= 0 && cell.x < cGridWidth && cell.y >= 0 && cell.y < cGridDepth; }

std::string FortDraft::Place(Piece piece, glm::ivec2 from, glm::ivec2 to, int height) {
    if (!OnGrid(from) || !OnGrid(to))
        return "Keep the fort on the grid";
    if (static_cast<int>(pieces.size()) >= cMaxPieces)
        return fmt::format("A fort holds at most {} parts: remove one first", cMaxPieces);
    Placed placed;
    placed.piece = piece;
    placed.corner = glm::min(from, to);
    placed.span = glm::abs(to - from) + 1;
    placed.height = piece == Piece::Platform ? 1 : std::clamp(height, 1, cMaxHeight);
    if (std::string why = TooSmall(piece, placed.span); !why.empty())
        return why;
    // A part stands on the ground or wholly on one platform's top; a platform on the ground.
    int base = -1;
    for (int x = placed.corner.x; x < placed.corner.x + placed.span.x; ++x)
        for (int z = placed.corner.y; z < placed.corner.y + placed.span.y; ++z) {
            int top = 0;
            for (const Placed& other : pieces)
                if (other.piece == Piece::Platform && Covers(other, {x, z}))
                    top = other.base + other.height;
            if (base >= 0 && top != base)
                return "Half on a platform: stand it wholly on the platform or beside it";
            base = top;
        }
    placed.base = piece == Piece::Platform ? 0 : base;
    for (const Placed& other : pieces)
        if (Meet(placed, other))
            return fmt::format("That would overlap {}", other.name);
    int number = 1;
    for (const Placed& other : pieces)
        if (other.piece == piece)
            ++number;
    placed.name = fmt::format("{} {}", PieceName(piece), number);
    while (std::any_of(pieces.begin(), pieces.end(), [&](const Placed& p) { return p.name == placed.name; }))
        placed.name = fmt::format("{} {}", PieceName(piece), ++number);
    pieces.push_back(placed);
    // What the shape rules refuse (a group too small to stand, too many blocks) stays out.
    if (std::string problem = Problem(); !problem.empty() && problem.rfind("Place a part", 0) != 0) {
        pieces.pop_back();
        return problem;
    }
    return "";
}

const FortDraft::Placed* FortDraft::At(glm::ivec2 cell) const {
    const Placed* found = nullptr;
    for (const Placed& placed : pieces)
        if (Covers(placed, cell) && (found == nullptr || placed.base > found->base))
            found = &placed;
    return found;
}

bool FortDraft::RemoveAt(glm::ivec2 cell) {
    const Placed* found = At(cell);
    if (found == nullptr)
        return false;
    if (found->piece == Piece::Platform)
        for (const Placed& other : pieces)
            if (other.base > 0 && Meet(Placed{other.piece, other.corner, other.span, 1, 0, ""}, Placed{found->piece, found->corner, found->span, 1, 0, ""}))
                return false;
    pieces.erase(pieces.begin() + (found - pieces.data()));
    return true;
}

json FortDraft::Describe() const {
    json parts = json::array();
    json platforms = json::array();
    json order = json::array();
    // Released first is the farthest: a hit on a near part then takes only what stands nearer.
    std::vector<const Placed*> blocks;
    for (const Placed& placed : pieces) {
        if (placed.piece == Piece::Platform)
            platforms.push_back({{"at", {placed.corner.x - cGridWidth / 2, 0, placed.corner.y}}, {"size", {placed.span.x, placed.height, placed.span.y}}});
        else
            blocks.push_back(&placed);
    }
    std::stable_sort(blocks.begin(), blocks.end(), [](const Placed* a, const Placed* b) {
        return a->corner.y + a->span.y > b->corner.y + b->span.y;
    });
    for (const Placed* placed : blocks) {
        parts.push_back(PartOf(*placed));
        order.push_back(placed->name);
    }
    json level = {{"title", title},   {"setting", "meadow"},
                  {"par", std::max(par, 1)}, {"material", material},
                  {"palette", {cPalette[0], cPalette[1], cPalette[2], cPalette[3]}}};
    level["parts"] = std::move(parts);
    if (!platforms.empty())
        level["platforms"] = std::move(platforms);
    level["order"] = std::move(order);
    return level;
}

std::string FortDraft::Problem() const {
    if (std::none_of(pieces.begin(), pieces.end(), [](const Placed& p) { return p.piece != Piece::Platform; }))
        return "Place a part on the grid first";
    const json description = Describe();
    try {
        LevelDescription level = LevelDescription::Parse(description);
        level.KeepLayout();
        const size_t blocks = level.KeptLayout()->blocks.size();
        if (blocks > FortCode::cMaxBlocks)
            return fmt::format("Too big: {} blocks, at most {}", blocks, FortCode::cMaxBlocks);
    } catch (const DescriptionError& e) {
        // The path names the part at fault by its place among the parts.
        const std::vector<std::string>& path = e.path();
        if (path.size() >= 2 && path[0] == "parts") {
            const size_t index = static_cast<size_t>(std::stoul(path[1]));
            if (index < description["parts"].size())
                return fmt::format("{}: {}", description["parts"][index]["name"].get<std::string>(), e.what());
        }
        return e.what();
    }
    return "";
}

int FortDraft::BlockCount() const {
    try {
        LevelDescription level = LevelDescription::Parse(Describe());
        level.KeepLayout();
        return static_cast<int>(level.KeptLayout()->blocks.size());
    } catch (const DescriptionError&) {
        return 0;
    }
}

} // namespace bf
