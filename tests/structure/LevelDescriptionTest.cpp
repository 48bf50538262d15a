#include "engine/platform/ContentFolder.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"
#include "structure/LevelDescription.h"
#include "structure/StructureLayout.h"
#include "structure/StructureTypes.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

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
        BadCase{"par beyond an integer", Level({Wall("W", {0, 0, 0}, {2, 4, 1})}, {{"par", 1e300}}), "/par", "expected a whole number"},
        BadCase{"negative par", Level({Wall("W", {0, 0, 0}, {2, 4, 1})}, {{"par", -3}}), "/par", "from 1 to 10000, got -3"},
        BadCase{"place beyond a float", Level({{{"name", "W"}, {"shape", "wall"}, {"at", {1e300, 0, 0}}, {"size", {2, 4, 1}}}}), "/parts/0/at",
                "within 10000"},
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
        BadCase{"overlap in the last of forts side by side",
                Level({Wall("A", {0, 0, 0}, {2, 4, 1}), Wall("B", {0, 0, 6}, {2, 4, 1}), Wall("C", {0, 0, 12}, {2, 4, 1}),
                       Wall("D", {1, 0, 12}, {2, 4, 1})}),
                "/parts/3", "overlaps a block of part 'C'"},
        BadCase{"block sunk into a wide platform",
                Level({Wall("W", {0, 0, 0}, {2, 4, 1})}, {{"platforms", {{{"at", {-40, -1, -40}}, {"size", {80, 1.5, 80}}}}}}), "/parts/0",
                "overlaps a platform"},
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

// Platforms are ground: two of them overlapping make a level like any other.
TEST(StructureLayoutTest, OverlappingPlatformsAreAccepted) {
    StructureLayout layout = Lay(Level({Wall("W", {0, 0, 0}, {2, 4, 1})},
                                       {{"platforms", {{{"at", {4, 0, 0}}, {"size", {3, 1, 3}}}, {{"at", {5, 0, 1}}, {"size", {3, 1, 3}}}}}}));
    EXPECT_EQ(layout.platforms.size(), 2u);
}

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

// The support search as a plain scan of every block against every other: the layout's grid
// must find exactly the same supporters, in the same order, on every level.
std::vector<std::vector<int>> SupportersByScan(const StructureLayout& layout) {
    auto covers = [](const glm::vec3& c, const glm::vec3& s, float x, float z) {
        return std::abs(x - c.x) <= s.x * 0.5f + 1e-4f && std::abs(z - c.z) <= s.z * 0.5f + 1e-4f;
    };
    std::vector<std::vector<int>> result;
    for (const StructureLayout::Block& block : layout.blocks) {
        std::vector<int> found;
        const float bottom = block.center.y - block.size.y * 0.5f;
        const float top = bottom + 0.1f, lowest = bottom - 0.5f;
        const glm::vec2 probes[] = {{0, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        for (const glm::vec2& p : probes) {
            const float x = block.center.x + p.x * 0.02f, z = block.center.z + p.y * 0.02f;
            float best = 0.0f >= lowest && 0.0f <= top ? 0.0f : -1e9f;
            int bestBlock = -1;
            for (const StructureLayout::Box& platform : layout.platforms) {
                const float surface = platform.center.y + platform.size.y * 0.5f;
                if (surface >= lowest && surface <= top && surface > best && covers(platform.center, platform.size, x, z))
                    best = surface, bestBlock = -1;
            }
            for (size_t i = 0; i < layout.blocks.size(); ++i) {
                const StructureLayout::Block& other = layout.blocks[i];
                const float surface = other.center.y + other.size.y * 0.5f;
                if (&other != &block && surface >= lowest && surface <= top && surface > best + 1e-5f && covers(other.center, other.size, x, z))
                    best = surface, bestBlock = static_cast<int>(i);
            }
            if (bestBlock >= 0 && std::find(found.begin(), found.end(), bestBlock) == found.end())
                found.push_back(bestBlock);
        }
        result.push_back(std::move(found));
    }
    return result;
}

LevelDescription LevelOfScene(const std::string& name) {
    std::ifstream in(std::filesystem::path(BF_SOURCE_DIR) / "scenes" / (name + ".json"));
    const json scene = json::parse(in);
    for (const json& object : scene.at("objects"))
        for (const json& component : object.value("components", json::array()))
            if (component.value("type", "") == "StructureBuilder")
                return LevelDescription::Parse(component.at("level"));
    throw std::runtime_error(name + " has no structure");
}

class LevelSupportTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelSupportTest, TheGridFindsTheSupportersOfAPlainScan) {
    const StructureLayout layout = StructureLayout::Lay(LevelOfScene(fmt::format("Level_{:02d}", GetParam())));
    const std::vector<std::vector<int>> expected = SupportersByScan(layout);
    ASSERT_EQ(expected.size(), layout.blocks.size());
    size_t resting = 0;
    for (size_t i = 0; i < layout.blocks.size(); ++i) {
        EXPECT_EQ(layout.blocks[i].supporters, expected[i]) << "block " << i;
        resting += expected[i].empty() ? 0 : 1;
    }
    EXPECT_GT(resting, 0u) << "every level stacks blocks on blocks";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSupportTest, ::testing::Range(1, 17), [](const auto& named) { return fmt::format("Level_{:02d}", named.param); });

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

// A par past any double fails while the file is read; the error still names the value's path.
TEST(LevelDescriptionTest, AParPastAnyNumberNamesTheFileAndThePath) {
    RegisterStructureTypes();
    auto folder = std::filesystem::temp_directory_path() / ("bf-description-par-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "scenes");
    ContentFolder::Override(folder);
    std::ofstream(folder / "scenes" / "Level_98.json")
        << R"({"objects": [{"name": "Structure", "components": [{"type": "StructureBuilder", "level": {"title": "T", "par": 1e99999}}]}]})";
    try {
        SceneFile::Validate(folder / "scenes" / "Level_98.json");
        ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.file(), "scenes/Level_98.json");
        EXPECT_EQ(e.pointer(), "/objects/0/components/0/level/par");
        EXPECT_EQ(e.message(), "number overflow parsing '1e99999'");
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace bf::test
