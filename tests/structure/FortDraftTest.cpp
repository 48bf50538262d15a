#include "CaseName.h"
#include "TestSandbox.h"
#include "structure/FortCode.h"
#include "structure/FortDraft.h"
#include "structure/LevelDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bf::test {
namespace {

using Piece = FortDraft::Piece;

TEST(FortDraft, PlacedPartsMakeAFortCodeThatDecodesToTheSameFort) {
    FortDraft draft;
    draft.material = "stone";
    EXPECT_EQ(draft.Place(Piece::Platform, {4, 8}, {9, 11}, 4), "");
    EXPECT_EQ(draft.Place(Piece::Tower, {5, 8}, {8, 11}, 6), "") << "a tower on the platform";
    EXPECT_EQ(draft.Place(Piece::Wall, {2, 1}, {11, 1}, 4), "");
    EXPECT_EQ(draft.Place(Piece::Arch, {0, 4}, {5, 4}, 5), "");
    EXPECT_EQ(draft.Problem(), "");
    ASSERT_EQ(draft.pieces.size(), 4u);
    EXPECT_EQ(draft.pieces[1].base, 1) << "stands on the platform's top";

    const std::string code = FortCode::Encode(draft.Describe());
    const LevelDescription fort = FortCode::Decode(code);
    EXPECT_EQ(fort, LevelDescription::Parse(draft.Describe()));
    EXPECT_EQ(fort.material, "stone");
    ASSERT_EQ(fort.order.size(), 3u);
    EXPECT_EQ(fort.order.front(), "Tower 1") << "the farthest part comes down first";
    EXPECT_EQ(fort.platforms.size(), 1u);
}

struct Refusal {
    const char* name;
    Piece piece;
    glm::ivec2 from, to;
    int height;
    const char* says;
};

class FortDraftRefuses : public ::testing::TestWithParam<Refusal> {};

// A wall 1 and a platform 1 stand first; each case tries one more piece.
TEST_P(FortDraftRefuses, APlacementWithAClearMessageAndKeepsTheDraft) {
    const Refusal& c = GetParam();
    FortDraft draft;
    ASSERT_EQ(draft.Place(Piece::Wall, {2, 2}, {9, 2}, 4), "");
    ASSERT_EQ(draft.Place(Piece::Platform, {2, 6}, {6, 9}, 1), "");
    const std::string before = draft.Describe().dump();
    const std::string why = draft.Place(c.piece, c.from, c.to, c.height);
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    EXPECT_EQ(draft.Describe().dump(), before) << "nothing placed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FortDraftRefuses,
    ::testing::Values(Refusal{"overlapping the wall", Piece::Tower, {4, 1}, {7, 4}, 5, "overlap Wall 1"},
                      Refusal{"off the grid", Piece::Wall, {10, 0}, {14, 0}, 3, "on the grid"},
                      Refusal{"half on a platform", Piece::Wall, {5, 7}, {9, 7}, 4, "Half on a platform"},
                      Refusal{"a tower too thin to be hollow", Piece::Tower, {10, 6}, {11, 9}, 5, "3 by 3"},
                      Refusal{"a group too small to stand", Piece::Wall, {11, 6}, {12, 6}, 2, "at least 8"},
                      Refusal{"a platform under the wall", Piece::Platform, {0, 1}, {4, 3}, 1, "overlap Wall 1"}),
    [](const ::testing::TestParamInfo<Refusal>& c) { return CaseName(c.param.name); });

TEST(FortDraft, AnEmptyOrRemovedFortSaysWhatToDo) {
    FortDraft draft;
    EXPECT_EQ(draft.Problem(), "Place a part on the grid first");
    ASSERT_EQ(draft.Place(Piece::Platform, {3, 5}, {8, 8}, 1), "");
    ASSERT_EQ(draft.Place(Piece::Wall, {3, 6}, {8, 6}, 4), "");
    EXPECT_FALSE(draft.RemoveAt({0, 0}));
    EXPECT_EQ(draft.At({4, 6})->name, "Wall 1") << "the part on top of the platform";
    EXPECT_FALSE(draft.RemoveAt({4, 8})) << "a platform carrying a part stays";
    EXPECT_TRUE(draft.RemoveAt({4, 6}));
    EXPECT_TRUE(draft.RemoveAt({4, 8}));
    EXPECT_TRUE(draft.pieces.empty());
    EXPECT_NE(draft.Place(Piece::Wall, {0, 0}, {13, 11}, 10).find("Too big: 1680 blocks"), std::string::npos);
    EXPECT_TRUE(draft.pieces.empty());
}

} // namespace
} // namespace bf::test
