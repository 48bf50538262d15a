#include "structure/StructureLayout.h"

#include "structure/HitBoxContrller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <tuple>

namespace bf {
namespace {

using Part = LevelDescription::Part;
using Shape = LevelDescription::Shape;

constexpr float cEpsilon = 1e-3f;
// An item covering more grid columns than this is not filed in them (see CheckOverlaps).
constexpr int64_t cWideColumns = 64;
// The support search of a block: five rays from just above its bottom face, reaching this far
// below it, at these offsets from its centre line.
constexpr float cProbeLift = 0.1f;
constexpr float cProbeReach = 0.5f;
constexpr float cProbeOffset = 0.02f;

struct Cell {
    glm::vec3 corner; // lowest left front corner, in cells within the part
    int column;       // pillars: which pillar
};

std::vector<std::string> PartPath(const Part& part, const char* key = nullptr) {
    std::vector<std::string> path{"parts", std::to_string(part.index)};
    if (key != nullptr)
        path.push_back(key);
    return path;
}

void AddGrid(std::vector<Cell>& cells, glm::vec3 offset, glm::ivec3 size, bool hollow, int column) {
    for (int j = 0; j < size.y; ++j)
        for (int i = 0; i < size.x; ++i)
            for (int k = 0; k < size.z; ++k) {
                if (hollow && i > 0 && i < size.x - 1 && k > 0 && k < size.z - 1)
                    continue;
                cells.push_back({offset + glm::vec3(i, j, k), column});
            }
}

void AddArch(std::vector<Cell>& cells, const Part& part) {
    const float left = static_cast<float>(part.size.x - part.opening) / 2.0f;
    const float right = left + static_cast<float>(part.opening);
    for (int j = 0; j < part.size.y; ++j) {
        for (int k = 0; k < part.size.z; ++k) {
            if (j < part.rise) {
                for (int i = 0; i < part.size.x; ++i)
                    if (i + 1 <= left || i >= right)
                        cells.push_back({glm::vec3(i, j, k), 0});
                continue;
            }
            // Above the opening each layer is laid half a cell further in from both ends and
            // from both sides of the opening, so every block has one beneath its centre line
            // and the two halves lean together until they meet.
            const float in = static_cast<float>(j - part.rise + 1) * 0.5f;
            const float gapLeft = left + in, gapRight = right - in;
            for (float x = in; x + 1.0f <= static_cast<float>(part.size.x) - in + cEpsilon; x += 1.0f) {
                bool inGap = gapRight > gapLeft + cEpsilon && x + 1.0f > gapLeft + cEpsilon && x < gapRight - cEpsilon;
                if (!inGap)
                    cells.push_back({glm::vec3(x, j, k), 0});
            }
        }
    }
}

std::vector<Cell> CellsOf(const Part& part) {
    std::vector<Cell> cells;
    const glm::ivec3 s = part.size;
    switch (part.shape) {
    case Shape::wall:
        AddGrid(cells, glm::vec3(0.0f), s, false, 0);
        break;
    case Shape::tower:
        AddGrid(cells, glm::vec3(0.0f), s, true, 0);
        break;
    case Shape::pillars:
        for (int p = 0; p < part.count; ++p)
            AddGrid(cells, glm::vec3(static_cast<float>(p * (s.x + part.gap)), 0.0f, 0.0f), s, false, p);
        break;
    case Shape::battlements:
        for (int i = 0; i < s.x; i += 2)
            AddGrid(cells, glm::vec3(static_cast<float>(i), 0.0f, 0.0f), glm::ivec3(1, s.y, s.z), false, 0);
        break;
    case Shape::pyramid:
        for (int j = 0; j < s.y; ++j) {
            int steps = j / part.step;
            int count = s.x - steps;
            if (count <= 0)
                throw DescriptionError(PartPath(part, "size"), fmt::format("a pyramid {} cells wide has no blocks left in layer {}", s.x, j + 1));
            for (int i = 0; i < count; ++i)
                for (int k = 0; k < s.z; ++k)
                    cells.push_back({glm::vec3(steps * 0.5f + static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)), 0});
        }
        break;
    case Shape::stepped:
        for (int j = 0; j < s.y; ++j) {
            int inset = j / part.step;
            glm::ivec3 layer(s.x - 2 * inset, 1, s.z - 2 * inset);
            if (layer.x <= 0 || layer.z <= 0)
                throw DescriptionError(PartPath(part, "size"), fmt::format("a stepped shape of {} by {} cells has no blocks left in layer {}", s.x, s.z, j + 1));
            AddGrid(cells, glm::vec3(inset, j, inset), layer, false, 0);
        }
        break;
    case Shape::arch:
        AddArch(cells, part);
        break;
    }
    return cells;
}

int Tile(float centre, int cells, int tile) {
    int tiles = std::max(1, cells / tile);
    return std::clamp(static_cast<int>(std::floor(centre / static_cast<float>(tile))), 0, tiles - 1);
}

// The part's blocks in groups (tiles of `part.group` cells, or runs of `part.groupBlocks`
// blocks in collapse order), the groups listed in its collapse order.
std::vector<std::vector<glm::vec3>> GroupsOf(const Part& part) {
    using Collapse = LevelDescription::Collapse;
    // (group key..., place within the run): blocks with equal leading keys share a tile.
    using Key = std::tuple<float, float, float, float, float>;
    const float middle = static_cast<float>(part.size.x) / 2.0f;
    const int tilesX = std::max(1, part.size.x / part.group.x);
    std::vector<std::pair<Key, glm::vec3>> keyed;
    for (const Cell& cell : CellsOf(part)) {
        glm::vec3 c = cell.corner + glm::vec3(0.5f);
        const float column = static_cast<float>(cell.column);
        Key key;
        if (part.groupBlocks > 0) {
            switch (part.collapse) {
            case Collapse::columns: key = Key{column, c.x, c.z, c.y, 0.0f}; break;
            case Collapse::inwards: key = Key{column, -std::abs(c.x - middle), c.x, c.z, c.y}; break;
            case Collapse::rows: key = Key{0.0f, c.y, c.x, c.z, 0.0f}; break;
            }
        } else {
            float tx = part.shape == Shape::pillars ? column : static_cast<float>(Tile(c.x, part.size.x, part.group.x));
            float ty = static_cast<float>(Tile(c.y, part.size.y, part.group.y));
            float tz = static_cast<float>(Tile(c.z, part.size.z, part.group.z));
            switch (part.collapse) {
            case Collapse::columns: key = Key{tx, tz, ty, 0.0f, 0.0f}; break;
            case Collapse::inwards: key = Key{-std::abs(tx - static_cast<float>(tilesX - 1) / 2.0f), tx, tz, ty, 0.0f}; break;
            case Collapse::rows: key = Key{ty, tx, tz, 0.0f, 0.0f}; break;
            }
        }
        keyed.emplace_back(key, c);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::vector<glm::vec3>> groups;
    for (size_t i = 0; i < keyed.size(); ++i) {
        bool start = i == 0;
        if (!start && part.groupBlocks > 0)
            start = groups.back().size() >= static_cast<size_t>(part.groupBlocks) && keyed.size() - i >= static_cast<size_t>(HitBoxContrller::cStandingCount);
        else if (!start)
            start = keyed[i].first != keyed[i - 1].first;
        if (start)
            groups.emplace_back();
        groups.back().push_back(keyed[i].second);
    }
    return groups;
}

void LayPart(const LevelDescription& level, const Part& part, StructureLayout& layout) {
    int number = 0;
    for (std::vector<glm::vec3>& centres : GroupsOf(part)) {
        StructureLayout::Group group;
        group.name = fmt::format("{}_{}", part.name, ++number);
        group.part = part.index;
        if (static_cast<int>(centres.size()) < HitBoxContrller::cStandingCount)
            throw DescriptionError(PartPath(part, "group"), fmt::format("group {} holds {} blocks; a group needs at least {} to stand",
                                                                        group.name, centres.size(), HitBoxContrller::cStandingCount));
        // Bottom up, so the listing reads like the building of it.
        std::stable_sort(centres.begin(), centres.end(), [](const glm::vec3& a, const glm::vec3& b) {
            return std::tie(a.y, a.x, a.z) < std::tie(b.y, b.x, b.z);
        });
        for (const glm::vec3& centre : centres) {
            StructureLayout::Block block;
            block.center = (part.at + centre) * level.block;
            block.size = level.block;
            block.part = part.index;
            block.group = static_cast<int>(layout.groups.size());
            group.blocks.push_back(static_cast<int>(layout.blocks.size()));
            layout.blocks.push_back(block);
        }
        layout.groups.push_back(std::move(group));
    }
}

bool Overlap(const glm::vec3& ca, const glm::vec3& sa, const glm::vec3& cb, const glm::vec3& sb) {
    glm::vec3 gap = glm::abs(ca - cb) - (sa + sb) * 0.5f;
    return gap.x < -cEpsilon && gap.y < -cEpsilon && gap.z < -cEpsilon;
}

std::string Cells(const LevelDescription& level, const glm::vec3& centre, const glm::vec3& size) {
    glm::vec3 corner = (centre - size * 0.5f) / level.block;
    return fmt::format("({:g}, {:g}, {:g})", corner.x, corner.y, corner.z);
}

void CheckOverlaps(const LevelDescription& level, const StructureLayout& layout) {
    struct Item {
        glm::vec3 center, size;
        int block; // -1: a platform
    };
    std::vector<Item> items;
    items.reserve(layout.blocks.size() + layout.platforms.size());
    for (size_t i = 0; i < layout.blocks.size(); ++i)
        items.push_back({layout.blocks[i].center, layout.blocks[i].size, static_cast<int>(i)});
    for (const StructureLayout::Box& p : layout.platforms)
        items.push_back({p.center, p.size, -1});
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.center.x - a.size.x / 2 < b.center.x - b.size.x / 2; });

    // A sweep along x alone compares every block with all those of its x range, however far
    // apart they stand in z (forts side by side cost the square of their number): file the
    // items by the columns of a grid over the ground and sweep each column. Of the overlaps,
    // the one reported is the first the single sweep would meet, the pair lowest in x order.
    glm::vec2 cell(1.0f);
    for (const StructureLayout::Block& b : layout.blocks)
        cell = glm::max(cell, glm::vec2(b.size.x, b.size.z));
    using Column = std::pair<int64_t, int64_t>;
    auto column = [&cell](float x, float z) {
        return Column(static_cast<int64_t>(std::floor(x / cell.x)), static_cast<int64_t>(std::floor(z / cell.y)));
    };
    std::optional<std::pair<size_t, size_t>> first;
    auto consider = [&items, &first](size_t i, size_t j) {
        const Item& a = items[i];
        const Item& b = items[j];
        // Platforms are ground: two of them overlapping are simply more of it.
        if ((a.block < 0 && b.block < 0) || !Overlap(a.center, a.size, b.center, b.size))
            return;
        if (!first || std::pair(i, j) < *first)
            first = std::pair(i, j);
    };
    std::vector<std::pair<Column, size_t>> entries;
    entries.reserve(items.size() * 4);
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const Column lo = column(item.center.x - item.size.x / 2, item.center.z - item.size.z / 2);
        const Column hi = column(item.center.x + item.size.x / 2, item.center.z + item.size.z / 2);
        if ((hi.first - lo.first + 1) * (hi.second - lo.second + 1) > cWideColumns) {
            // A wide platform would fill many columns: it meets every item directly instead.
            for (size_t j = 0; j < items.size(); ++j)
                if (j != i)
                    consider(std::min(i, j), std::max(i, j));
            continue;
        }
        for (int64_t cx = lo.first; cx <= hi.first; ++cx)
            for (int64_t cz = lo.second; cz <= hi.second; ++cz)
                entries.emplace_back(Column(cx, cz), i);
    }
    std::sort(entries.begin(), entries.end());
    for (size_t from = 0; from < entries.size();) {
        size_t to = from + 1;
        while (to < entries.size() && entries[to].first == entries[from].first)
            ++to;
        for (size_t i = from; i < to; ++i)
            for (size_t j = i + 1; j < to; ++j) {
                const Item& a = items[entries[i].second];
                const Item& b = items[entries[j].second];
                if (b.center.x - b.size.x / 2 >= a.center.x + a.size.x / 2 - cEpsilon)
                    break;
                consider(entries[i].second, entries[j].second);
            }
        from = to;
    }
    if (!first)
        return;
    const Item& a = items[first->first];
    const Item& b = items[first->second];
    // The later part is the one at fault: it was put where something already stood.
    auto partOf = [&layout](const Item& item) { return item.block >= 0 ? layout.blocks[static_cast<size_t>(item.block)].part : -1; };
    const bool aFirst = a.block >= 0 && (b.block < 0 || partOf(a) >= partOf(b));
    const Item& blockItem = aFirst ? a : b;
    const Item& other = aFirst ? b : a;
    const Part& part = level.parts[static_cast<size_t>(layout.blocks[static_cast<size_t>(blockItem.block)].part)];
    std::string what = other.block >= 0
                           ? "a block of part '" + level.parts[static_cast<size_t>(layout.blocks[static_cast<size_t>(other.block)].part)].name + "'"
                           : std::string("a platform");
    throw DescriptionError(PartPath(part), fmt::format("the block at {} cells of part '{}' overlaps {}",
                                                       Cells(level, blockItem.center, blockItem.size), part.name, what));
}

// The blocks' top faces filed by the columns of a grid over the ground plane, so that a probe
// only meets the blocks whose footprint covers its column. Each column lists its blocks in
// layout order, which keeps the first-found rule of equal surfaces.
class TopGrid {
public:
    explicit TopGrid(const StructureLayout& layout) {
        for (const StructureLayout::Block& b : layout.blocks)
            mCell = glm::max(mCell, glm::vec2(b.size.x, b.size.z));
        std::vector<std::pair<uint64_t, int>> entries;
        entries.reserve(layout.blocks.size() * 4);
        for (size_t i = 0; i < layout.blocks.size(); ++i) {
            const StructureLayout::Block& b = layout.blocks[i];
            const glm::ivec2 lo = Column(b.center.x - b.size.x * 0.5f - cCoverSlack, b.center.z - b.size.z * 0.5f - cCoverSlack);
            const glm::ivec2 hi = Column(b.center.x + b.size.x * 0.5f + cCoverSlack, b.center.z + b.size.z * 0.5f + cCoverSlack);
            for (int cx = lo.x; cx <= hi.x; ++cx)
                for (int cz = lo.y; cz <= hi.y; ++cz)
                    entries.emplace_back(Key({cx, cz}), static_cast<int>(i));
        }
        std::sort(entries.begin(), entries.end());
        mKeys.reserve(entries.size());
        mBlocks.reserve(entries.size());
        for (const auto& [key, block] : entries) {
            mKeys.push_back(key);
            mBlocks.push_back(block);
        }
    }

    /// The blocks (in layout order) whose footprint may cover the point (x, z).
    std::span<const int> At(float x, float z) const {
        const uint64_t key = Key(Column(x, z));
        auto [first, last] = std::equal_range(mKeys.begin(), mKeys.end(), key);
        return {mBlocks.data() + (first - mKeys.begin()), static_cast<size_t>(last - first)};
    }

    static constexpr float cCoverSlack = 1e-4f;

private:
    glm::ivec2 Column(float x, float z) const {
        return {static_cast<int>(std::floor(x / mCell.x)), static_cast<int>(std::floor(z / mCell.y))};
    }
    static uint64_t Key(glm::ivec2 c) { return (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) | static_cast<uint32_t>(c.y); }

    glm::vec2 mCell{1e-3f};
    std::vector<uint64_t> mKeys; // sorted, one per (column, block)
    std::vector<int> mBlocks;
};

bool Covers(const glm::vec3& center, const glm::vec3& size, float x, float z) {
    return std::abs(x - center.x) <= size.x * 0.5f + TopGrid::cCoverSlack && std::abs(z - center.z) <= size.z * 0.5f + TopGrid::cCoverSlack;
}

// What each block's rays will meet first: a block (a supporter), the ground or a platform.
void FindSupport(const LevelDescription& level, StructureLayout& layout) {
    const TopGrid grid(layout);
    for (size_t self = 0; self < layout.blocks.size(); ++self) {
        StructureLayout::Block& block = layout.blocks[self];
        const float bottom = block.center.y - block.size.y * 0.5f;
        if (bottom < -cEpsilon)
            throw DescriptionError(PartPath(level.parts[static_cast<size_t>(block.part)], "at"),
                                   fmt::format("a block at {} cells is below the ground", Cells(level, block.center, block.size)));
        const float top = bottom + cProbeLift;
        const float lowest = bottom - cProbeReach;
        bool restsOnSomething = false;
        const glm::vec2 probes[] = {{0, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        for (const glm::vec2& p : probes) {
            float x = block.center.x + p.x * cProbeOffset, z = block.center.z + p.y * cProbeOffset;
            float best = 0.0f >= lowest && 0.0f <= top ? 0.0f : -1e9f; // the ground
            int bestBlock = -1;
            for (const StructureLayout::Box& platform : layout.platforms) {
                float surface = platform.center.y + platform.size.y * 0.5f;
                if (surface >= lowest && surface <= top && surface > best && Covers(platform.center, platform.size, x, z))
                    best = surface, bestBlock = -1;
            }
            for (int i : grid.At(x, z)) {
                if (static_cast<size_t>(i) == self)
                    continue;
                const StructureLayout::Block& other = layout.blocks[static_cast<size_t>(i)];
                float surface = other.center.y + other.size.y * 0.5f;
                if (surface >= lowest && surface <= top && surface > best + 1e-5f && Covers(other.center, other.size, x, z))
                    best = surface, bestBlock = i;
            }
            if (best < -1e8f)
                continue;
            restsOnSomething = true;
            if (bestBlock >= 0 && std::find(block.supporters.begin(), block.supporters.end(), bestBlock) == block.supporters.end())
                block.supporters.push_back(bestBlock);
        }
        if (!restsOnSomething)
            throw DescriptionError(PartPath(level.parts[static_cast<size_t>(block.part)]),
                                   fmt::format("the block at {} cells of part '{}' rests on nothing: it needs a block, a platform or the "
                                               "ground under its centre",
                                               Cells(level, block.center, block.size), level.parts[static_cast<size_t>(block.part)].name));
    }
}

// A block whose supporters all belong to groups released after its own would be left hanging
// when they go: the release only runs down the order.
void CheckOrder(const LevelDescription& level, const StructureLayout& layout) {
    for (const StructureLayout::Block& block : layout.blocks) {
        if (block.supporters.empty())
            continue;
        int earliest = layout.blocks[static_cast<size_t>(block.supporters.front())].group;
        for (int s : block.supporters)
            earliest = std::min(earliest, layout.blocks[static_cast<size_t>(s)].group);
        if (earliest <= block.group)
            continue;
        const Part& own = level.parts[static_cast<size_t>(block.part)];
        const StructureLayout::Group& below = layout.groups[static_cast<size_t>(earliest)];
        const Part& other = level.parts[static_cast<size_t>(below.part)];
        if (other.index != own.index)
            throw DescriptionError({"order"}, fmt::format("part '{}' rests on part '{}', which comes later in the order: list '{}' first",
                                                          own.name, other.name, other.name));
        throw DescriptionError(PartPath(own, "collapse"),
                               fmt::format("in part '{}' the block at {} cells rests only on a group listed after its own; try another "
                                           "collapse order or group size",
                                           own.name, Cells(level, block.center, block.size)));
    }
}

} // namespace

StructureLayout StructureLayout::Lay(const LevelDescription& level) {
    StructureLayout layout;
    for (const LevelDescription::Platform& p : level.platforms)
        layout.platforms.push_back({(p.at + p.size * 0.5f) * level.block, p.size * level.block});
    for (const std::string& name : level.order)
        LayPart(level, *level.FindPart(name), layout);
    CheckOverlaps(level, layout);
    FindSupport(level, layout);
    CheckOrder(level, layout);
    return layout;
}

} // namespace bf
