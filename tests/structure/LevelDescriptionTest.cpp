#include "engine/platform/ContentFolder.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"
#include "structure/LevelDescription.h"
#include "structure/StructureLayout.h"
#include "structure/StructureTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace bf::test {
namespace {

using nlohmann::json;

json Level(json parts, json extra = json::object()) {
    json level = {{"title", "Test"}, {"par", 1}, {"palette", {"#ff0000"}}, {"parts", std::move(parts)}};
    for (auto& [key, value] : extra.items())
        level[key] = value;
    return level;
}

json Wall(const char* name, std::vector<float> at, std::vector<int> size, json group = {2, 4, 1}) {
    return {{"name", name}, {"shape", "wall"}, {"at", at}, {"size", size}, {"group", group}};
}

StructureLayout Lay(const json& level) { return StructureLayout::Lay(LevelDescription::Parse(level)); }

struct BadCase {
    const char* what;
    json level;
    const char* pointer;
    const char* message;
};

class BadDescriptionTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadDescriptionTest, NamesThePathAndTheFault) {
    const BadCase& c = GetParam();
    try {
        Lay(c.level);
        FAIL() << c.what << " was accepted";
    } catch (const DescriptionError& e) {
        EXPECT_EQ(e.pointer(), c.pointer) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadDescriptionTest,
    ::testing::Values(
        BadCase{"no par", json{{"title", "T"}, {"palette", {"#fff000"}}, {"parts", json::array()}}, "", "missing \"par\""},
        BadCase{"unknown key", Level({Wall("W", {0, 0, 0}, {2, 4, 1})}, {{"colour", 1}}), "/colour", "unknown key 'colour'"},
        BadCase{"bad colour", Level({Wall("W", {0, 0, 0}, {2, 4, 1})}, {{"palette", {"red"}}}), "/palette/0", "expected a colour"},
        BadCase{"unknown shape", Level({{{"name", "W"}, {"shape", "dome"}, {"size", {2, 4, 1}}}}), "/parts/0/shape", "unknown shape 'dome'"},
        BadCase{"zero size", Level({Wall("W", {0, 0, 0}, {2, 0, 1})}), "/parts/0/size", "whole numbers of cells"},
        BadCase{"opening on a wall", Level({{{"name", "W"}, {"shape", "wall"}, {"size", {2, 4, 1}}, {"opening", 2}}}), "/parts/0/opening",
                "does not apply to a wall"},
        BadCase{"two parts of one name", Level({Wall("W", {0, 0, 0}, {2, 4, 1}), Wall("W", {4, 0, 0}, {2, 4, 1})}), "/parts/1/name",
                "a second part named 'W'"},
        BadCase{"unknown part in the order", Level({Wall("W", {0, 0, 0}, {2, 4, 1})}, {{"order", {"X"}}}), "/order/0", "the name of a part"},
        BadCase{"part missing from the order", Level({Wall("W", {0, 0, 0}, {2, 4, 1}), Wall("V", {4, 0, 0}, {2, 4, 1})}, {{"order", {"W"}}}),
                "/order", "part 'V' is missing"},
        BadCase{"group too small", Level({Wall("W", {0, 0, 0}, {2, 3, 1})}), "/parts/0/group", "holds 6 blocks"},
        BadCase{"overlap", Level({Wall("W", {0, 0, 0}, {2, 4, 1}), Wall("V", {1, 0, 0}, {2, 4, 1})}), "/parts/1", "overlaps"},
        BadCase{"hanging", Level({Wall("W", {0, 2, 0}, {2, 4, 1})}), "/parts/0", "rests on nothing"},
        BadCase{"resting on a later part", Level({Wall("W", {0, 0, 0}, {2, 4, 1}), Wall("V", {0, 4, 0}, {2, 4, 1})}, {{"order", {"V", "W"}}}),
                "/order", "part 'V' rests on part 'W'"},
        BadCase{"arch leaning on a later column",
                Level({{{"name", "A"}, {"shape", "arch"}, {"size", {10, 7, 1}}, {"opening", 4}, {"rise", 3}, {"group", 8}, {"collapse", "columns"}}}),
                "/parts/0/collapse", "rests only on a group listed after its own"},
        BadCase{"arch that cannot close",
                Level({{{"name", "A"}, {"shape", "arch"}, {"size", {10, 5, 1}}, {"opening", 4}, {"rise", 3}, {"group", 8}}}), "/parts/0/rise",
                "at least 7 layers"}),
    [](const auto& named) {
        std::string name = named.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(StructureLayoutTest, AnArchStandsBlockOnBlockAndLeansOnWhatComesBeforeIt) {
    StructureLayout layout = Lay(Level(
        {{{"name", "A"}, {"shape", "arch"}, {"at", {-5, 0, 0}}, {"size", {10, 7, 1}}, {"opening", 4}, {"rise", 3}, {"group", 8}, {"collapse", "inwards"}}}));
    ASSERT_FALSE(layout.blocks.empty());
    for (const StructureLayout::Block& block : layout.blocks) {
        const float bottom = block.center.y - 0.5f;
        if (bottom < 1e-3f) {
            EXPECT_TRUE(block.supporters.empty());
            continue;
        }
        ASSERT_FALSE(block.supporters.empty()) << block.center.x << "," << block.center.y;
        bool leans = false;
        for (int s : block.supporters)
            leans = leans || layout.blocks[static_cast<size_t>(s)].group <= block.group;
        EXPECT_TRUE(leans);
    }
    // The opening: nothing stands in the middle below the rise.
    for (const StructureLayout::Block& block : layout.blocks) {
        if (block.center.y < 3.0f) {
            EXPECT_GT(std::abs(block.center.x), 2.0f);
        }
    }
}

TEST(StructureLayoutTest, TilesAndCountsMakeGroupsInReleaseOrder) {
    StructureLayout tiles = Lay(Level({Wall("W", {0, 0, 0}, {6, 4, 1})}));
    ASSERT_EQ(tiles.groups.size(), 3u);
    EXPECT_EQ(tiles.groups[0].name, "W_1");
    for (const auto& group : tiles.groups)
        EXPECT_EQ(group.blocks.size(), 8u);
    EXPECT_LT(tiles.blocks[static_cast<size_t>(tiles.groups[0].blocks[0])].center.x,
              tiles.blocks[static_cast<size_t>(tiles.groups[2].blocks[0])].center.x) << "columns from left to right";
    // 20 blocks in runs of 8: the last run keeps the remainder rather than fall at once.
    StructureLayout counted = Lay(Level({Wall("W", {0, 0, 0}, {5, 4, 1}, 8)}));
    ASSERT_EQ(counted.groups.size(), 2u);
    EXPECT_EQ(counted.groups[1].blocks.size(), 12u);
    // Parts come in the order given, the second resting on the first.
    StructureLayout stacked = Lay(Level({Wall("Top", {0, 4, 0}, {2, 4, 1}), Wall("Base", {0, 0, 0}, {2, 4, 1})}, {{"order", {"Base", "Top"}}}));
    EXPECT_EQ(stacked.groups[0].name, "Base_1");
    EXPECT_EQ(stacked.groups[1].name, "Top_1");
}

TEST(LevelDescriptionTest, MassComesFromTheMaterialAndTheBlockSize) {
    LevelDescription level = LevelDescription::Parse(Level({Wall("W", {0, 0, 0}, {2, 4, 1})}, {{"material", "wood"}, {"block", {1, 0.5, 1}}}));
    EXPECT_FLOAT_EQ(level.BlockMass(), 2.5f * 0.5f);
    level = LevelDescription::Parse(Level({Wall("W", {0, 0, 0}, {2, 4, 1})}, {{"mass", 7}}));
    EXPECT_FLOAT_EQ(level.BlockMass(), 7.0f);
    EXPECT_THROW(LevelDescription::Parse(Level({Wall("W", {0, 0, 0}, {2, 4, 1})}, {{"material", "cheese"}})), DescriptionError);
}

TEST(LevelDescriptionTest, ASceneFileWithABadDescriptionNamesTheFileAndThePath) {
    RegisterStructureTypes();
    auto folder = std::filesystem::temp_directory_path() / ("bf-description-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "scenes");
    ContentFolder::Override(folder);
    json level = Level({Wall("W", {0, 0, 0}, {2, 3, 1})});
    json scene = {{"objects", {{{"name", "Structure"}, {"components", {{{"type", "StructureBuilder"}, {"level", level}}}}}}}};
    std::ofstream(folder / "scenes" / "Level_99.json") << scene.dump(1);
    try {
        SceneFile::Validate(folder / "scenes" / "Level_99.json");
        ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.file(), "scenes/Level_99.json");
        EXPECT_EQ(e.pointer(), "/objects/0/components/0/level/parts/0/group");
        EXPECT_NE(e.message().find("holds 6 blocks"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace bf::test
