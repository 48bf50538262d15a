#pragma once

#include "structure/LevelDescription.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace bf {

/// Where every block of a level description goes: boxes in metres relative to the structure's
/// origin (whose y = 0 is the ground), the groups in release order, the blocks each block
/// rests on, and the fixed platforms. Laying out checks the description as the game will see it.
struct StructureLayout {
    /// One block: centre and size in metres, its part and its group.
    struct Block {
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};
        int part = 0;
        int group = 0;
        /// Blocks under it, as the block's own support search will find them.
        std::vector<int> supporters;
    };
    /// One group, named after its part ("Wall_3"), with its blocks in listing order.
    struct Group {
        std::string name;
        int part = 0;
        std::vector<int> blocks;
    };
    /// A fixed box: centre and size in metres.
    struct Box {
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};
    };

    /// Blocks, group after group in release order.
    std::vector<Block> blocks;
    /// Groups in release order.
    std::vector<Group> groups;
    std::vector<Box> platforms;

    /// Lays a description out. Throws DescriptionError when blocks overlap, a block rests on
    /// nothing, a group is too small to stand, or a block rests only on groups released after
    /// its own (it would be left hanging).
    static StructureLayout Lay(const LevelDescription& level);
};

} // namespace bf
