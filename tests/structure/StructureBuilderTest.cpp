/*
 * A level description can keep its finished layout, and these tests pin down when that kept layout
 * may be used: copies share it, and a changed description no longer offers it. The last test
 * follows the same rule through StructureBuilder::Build, whose blocks must match a layout computed
 * anew.
 */
#include "StructureFixture.h"

#include "structure/LevelDescription.h"
#include "structure/StructureBuilder.h"
#include "structure/StructureLayout.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace bf::test {
namespace {

using nlohmann::json;

// The wall is 2 * 4 * 1 = 8 blocks in a single group and stands on the ground at x 0.
LevelDescription Wall() {
    json parts = {{{"name", "W"}, {"shape", "wall"}, {"at", {0, 0, 0}}, {"size", {2, 4, 1}}, {"group", {2, 4, 1}}}};
    return LevelDescription::Parse({{"title", "Test"}, {"par", 1}, {"palette", {"#ff0000"}}, {"parts", parts}});
}

struct Change {
    const char* what;
    std::function<void(LevelDescription&)> apply;
};

TEST(KeptLayoutTest, ServesCopiesOfTheDescriptionAndNothingChangedSince) {
    LevelDescription level = Wall();
    EXPECT_EQ(level.KeptLayout(), nullptr);
    level.KeepLayout();
    ASSERT_NE(level.KeptLayout(), nullptr);
    EXPECT_EQ(level.KeptLayout()->blocks.size(), StructureLayout::Lay(level).blocks.size());
    LevelDescription copy = level;
    // The pointers are equal, so copying a description shares the layout instead of computing it
    // again.
    EXPECT_EQ(copy.KeptLayout(), level.KeptLayout());

    const Change changes[] = {
        {"part moved", [](LevelDescription& l) { l.parts[0].at.x += 3.0f; }},
        {"part resized", [](LevelDescription& l) { l.parts[0].size.y = 2; }},
        {"block size", [](LevelDescription& l) { l.block.y = 0.5f; }},
        {"platform added", [](LevelDescription& l) { l.platforms.push_back({glm::vec3(5.0f, 0.0f, 0.0f), glm::vec3(1.0f)}); }},
        {"not a number", [](LevelDescription& l) { l.mass = std::nanf(""); }},
    };
    for (const Change& change : changes) {
        // Each change starts from a new copy, which still has the kept layout, so a null result
        // comes from that one change and not from an earlier one.
        LevelDescription changed = level;
        change.apply(changed);
        EXPECT_EQ(changed.KeptLayout(), nullptr) << change.what;
    }
}

class StructureBuilderTest : public StructureTest {};

TEST_F(StructureBuilderTest, ADescriptionChangedAfterItWasReadIsLaidAfresh) {
    LevelDescription level = Wall();
    level.KeepLayout();
    // The wall moves to x 3 after its layout was kept at x 0; blocks built from the kept layout
    // would be 3 units off.
    level.parts[0].at.x += 3.0f;
    ModelContrller& model = StructureBuilder::Build(*GameObject::Create("Structure"), level);
    const StructureLayout fresh = StructureLayout::Lay(level);
    // Blocks are matched by index, so the counts must agree before the loop.
    ASSERT_EQ(model.mHitbox.size(), fresh.blocks.size());
    for (size_t i = 0; i < fresh.blocks.size(); ++i)
        EXPECT_EQ(model.mHitbox[i]->transform().localPosition(), fresh.blocks[i].center) << i;
}

} // namespace
} // namespace bf::test
