#pragma once

#include <string>
#include <vector>

namespace bf {

/// What a level's blocks are made of: how heavy a block of one cubic metre is and how much air
/// slows it. Light enough that a blast throws blocks clear of the structure.
struct BlockMaterial {
    std::string name;
    /// Mass of a 1 m cube in kg; a block's mass scales with its volume.
    float massPerCubicMetre = 4.0f;
    /// Linear and angular drag of a loose block.
    float drag = 0.0f;
    float angularDrag = 0.05f;

    /// The material of that name; null when there is none.
    static const BlockMaterial* Find(const std::string& name);
    /// Every material name, for messages.
    static std::vector<std::string> Names();
};

} // namespace bf
