#pragma once

#include "engine/scene/FieldCodec.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bf {

struct StructureLayout;

/// A fault in a level description: the JSON path inside the description (as tokens) and what
/// is wrong.
class DescriptionError : public std::runtime_error {
public:
    DescriptionError(std::vector<std::string> path, const std::string& message);
    /// Tokens of the path from the description's root ("parts", "2", "size").
    const std::vector<std::string>& path() const { return mPath; }
    /// The path as a JSON pointer ("/parts/2/size").
    std::string pointer() const;

private:
    std::vector<std::string> mPath;
};

/// The compact description of a level's structure, as a person writes it: shapes on a grid
/// of cells, the block size, palette and material, how blocks form groups and the order in
/// which the groups come down, and the level's par. Positions and sizes are in cells.
struct LevelDescription {
    /// The shapes a part can take.
    enum class Shape { wall, tower, pillars, battlements, pyramid, stepped, arch };
    /// Which way a part's groups are listed: column by column (left to right, each bottom up),
    /// column by column from both ends towards the middle (arches, pyramids: what leans
    /// inwards goes after what it leans on), or layer by layer (bottom up).
    enum class Collapse { columns, inwards, rows };

    /// One shape of blocks.
    struct Part {
        std::string name;
        Shape shape = Shape::wall;
        /// The part's lowest left front corner, in cells from the structure's origin.
        glm::vec3 at{0.0f};
        /// Cells along x, y (layers) and z.
        glm::ivec3 size{1};
        /// Pillars: how many, and the cells between two of them.
        int count = 1;
        int gap = 1;
        /// Stepped: layers per step inwards; pyramid: layers per half-cell step.
        int step = 1;
        /// Arch: the opening's width and height in cells (centred along x).
        int opening = 0;
        int rise = 0;
        /// Cells of one group along x, y and z (the part is tiled by them), or, when
        /// `groupBlocks` is above zero, that many blocks per group in collapse order.
        glm::ivec3 group{1};
        int groupBlocks = 0;
        Collapse collapse = Collapse::columns;
        /// Index among the description's parts (for messages).
        int index = 0;

        /// Field by field.
        bool operator==(const Part&) const = default;
    };

    /// A fixed prop the structure may stand on (no block, never comes loose).
    struct Platform {
        glm::vec3 at{0.0f};
        glm::vec3 size{1.0f};

        /// Field by field.
        bool operator==(const Platform&) const = default;
    };

    /// The layout found when the description was read, with the description it was laid
    /// from, so that building the level need not lay it again. Not part of the value.
    struct LaidOut {
        /// The layout, shared by the description's copies.
        std::shared_ptr<const StructureLayout> layout;
        /// The description as it was when laid out.
        std::shared_ptr<const LevelDescription> from;

        /// Always equal: what was kept says nothing about the description itself.
        bool operator==(const LaidOut&) const { return true; }
    };

    std::string title;
    /// The look of the level: ground, sky and horizon (see SceneryLook).
    std::string setting;
    /// Single-ball shots a good player needs.
    int par = 1;
    /// Size of one block (one cell) in metres.
    glm::vec3 block{1.0f};
    /// Material name (see BlockMaterial) and, when set above zero, a block mass that overrides it.
    std::string material = "brick";
    float mass = 0.0f;
    /// Group colours, in release order, repeated.
    std::vector<glm::vec4> palette;
    std::vector<Part> parts;
    std::vector<Platform> platforms;
    /// Part names, first released first: a released group brings down every group after it.
    std::vector<std::string> order;
    /// Set by KeepLayout.
    LaidOut laidOut;

    /// Reads and checks a description. Throws DescriptionError naming the path at fault.
    static LevelDescription Parse(const nlohmann::json& value);
    /// The mass of one block in kg.
    float BlockMass() const;
    /// The part of that name; null when there is none.
    const Part* FindPart(const std::string& name) const;
    /// Lays the description out (throwing as StructureLayout::Lay does) and keeps the layout.
    void KeepLayout();
    /// The layout kept by KeepLayout; null when there is none or the description changed since.
    const StructureLayout* KeptLayout() const;

    /// Field by field, leaving aside what was kept.
    bool operator==(const LevelDescription&) const = default;
};

/// A level description as a scene field: read, laid out and checked when the file loads, so
/// a fault names the file and the JSON path.
template <>
struct FieldCodec<LevelDescription> {
    static void Decode(const nlohmann::json& value, LevelDescription& out, FieldContext& context);
};

} // namespace bf
