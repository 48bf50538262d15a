#include "StructureFixture.h"

namespace bf::test {
namespace {

struct SeamCase {
    const char* name;
    float seamOffset; // x of the seam between the two lower blocks, relative to the upper block's centre
    bool leftFirst;
};

class SupporterOrderTest : public StructureTest, public ::testing::WithParamInterface<SeamCase> {};

// The probes lie within 0.02 of the centre line, so a seam just beside it splits them.
TEST_P(SupporterOrderTest, RecordsBothBlocksInProbeOrder) {
    Ground();
    HitBoxContrller* group = Group("G");
    const float seam = GetParam().seamOffset;
    HitBox* left = Block(group, "Left", glm::vec3(seam - 0.5f, 0.0f, 0.0f));
    HitBox* right = Block(group, "Right", glm::vec3(seam + 0.5f, 0.0f, 0.0f));
    HitBox* top = Block(group, "Top", glm::vec3(0.0f, 1.0f, 0.0f));
    Frames(2);
    ASSERT_EQ(top->Supported.size(), 2u);
    EXPECT_EQ(top->Supported[0].get(), GetParam().leftFirst ? left : right);
    EXPECT_EQ(top->Supported[1].get(), GetParam().leftFirst ? right : left);
    EXPECT_TRUE(left->Supported.empty());
    EXPECT_TRUE(right->Supported.empty());
}

INSTANTIATE_TEST_SUITE_P(Seams, SupporterOrderTest,
                         ::testing::Values(SeamCase{"seam_right_of_centre", 0.01f, true},
                                           SeamCase{"seam_left_of_centre", -0.01f, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StructureTest, PlankHidesTheBlockBelowIt) {
    Ground();
    HitBoxContrller* group = Group("G");
    HitBox* low = Block(group, "Low", glm::vec3(0.0f));
    HitBox* plank = Block(group, "Plank", glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(3.0f, 0.1f, 1.0f));
    HitBox* top = Block(group, "Top", glm::vec3(0.0f, 1.1f, 0.0f));
    Frames(2);
    ASSERT_EQ(top->Supported.size(), 1u) << "the low block lies within the ray's reach but under the plank";
    EXPECT_EQ(top->Supported[0].get(), plank);
    ASSERT_EQ(plank->Supported.size(), 1u);
    EXPECT_EQ(plank->Supported[0].get(), low);
}

TEST_F(StructureTest, OwnColliderAndFarSurfacesAddNothing) {
    Ground();
    HitBoxContrller* group = Group("G");
    HitBox* floating = Block(group, "Floating", glm::vec3(0.0f, 3.0f, 0.0f));
    HitBox* onGround = Block(group, "OnGround", glm::vec3(4.0f, 0.0f, 0.0f));
    HitBox* gapBelow = Block(group, "Base", glm::vec3(8.0f, 0.0f, 0.0f));
    HitBox* aboveGap = Block(group, "AboveGap", glm::vec3(8.0f, 1.55f, 0.0f)); // 0.55 above: out of reach
    Frames(2);
    EXPECT_TRUE(floating->Supported.empty());
    EXPECT_TRUE(onGround->Supported.empty()) << "the ground is not a block";
    EXPECT_TRUE(aboveGap->Supported.empty());
    EXPECT_TRUE(gapBelow->Supported.empty());
}

TEST_F(StructureTest, BlockOnGroundIsHeldFixedUntilUnlocked) {
    Ground();
    HitBoxContrller* group = Group("G");
    HitBox* block = Block(group, "Block", glm::vec3(0.0f));
    Frames(2);
    block->mRigidbody->SetKinematic(false);
    Frames(1);
    EXPECT_TRUE(Fixed(block)) << "a locked block on the ground is fixed again every frame";
    block->Unlock();
    EXPECT_FALSE(Fixed(block));
    Frames(3);
    EXPECT_FALSE(Fixed(block));
    EXPECT_TRUE(block->unlocked);
}

TEST_F(StructureTest, UnlockTwiceShrinksTheListOnce) {
    Ground();
    HitBoxContrller* group = Group("G");
    HitBox* a = Block(group, "A", glm::vec3(0.0f));
    Block(group, "B", glm::vec3(2.0f, 0.0f, 0.0f));
    Frames(2);
    ASSERT_EQ(Structure()->mHitbox.size(), 2u);
    a->Unlock();
    EXPECT_EQ(Structure()->mHitbox.size(), 1u);
    a->Unlock();
    EXPECT_EQ(Structure()->mHitbox.size(), 1u);
    EXPECT_EQ(Structure()->mBrickCount, 2) << "the start count stays";
}

TEST_F(StructureTest, BlockOutsideTheListCanBeUnlocked) {
    Ground();
    HitBoxContrller* group = Group("G");
    Block(group, "Listed", glm::vec3(0.0f));
    HitBox* stray = Block(nullptr, "Stray", glm::vec3(3.0f, 0.0f, 0.0f));
    stray->transform().SetParent(&group->transform());
    stray->SetEnabled(true);
    Frames(2);
    ASSERT_EQ(stray->mHitBoxContrller.get(), group) << "the group is the parent's";
    stray->Unlock();
    EXPECT_TRUE(stray->unlocked);
    EXPECT_EQ(Structure()->mHitbox.size(), 1u);
}

// A block whose supporters have all come loose follows them down, and so does whatever rests on
// it; a standing group keeps the rest, and a stack elsewhere on it stays put.
TEST_F(StructureTest, BlocksOnLooseSupportersFollowThemWhileTheGroupStands) {
    Ground();
    HitBoxContrller* group = Group("G");
    std::vector<HitBox*> ground;
    for (int x = 0; x < 10; ++x)
        ground.push_back(Block(group, "Ground" + std::to_string(x), glm::vec3(static_cast<float>(x), 0.0f, 0.0f)));
    std::vector<HitBox*> freed, kept;
    for (int y = 1; y <= 3; ++y)
        freed.push_back(Block(group, "Freed" + std::to_string(y), glm::vec3(0.0f, static_cast<float>(y), 0.0f)));
    for (int y = 1; y <= 2; ++y)
        kept.push_back(Block(group, "Kept" + std::to_string(y), glm::vec3(6.0f, static_cast<float>(y), 0.0f)));
    Frames(2);
    ground[0]->Unlock();
    Frames(3);
    for (HitBox* block : freed) {
        EXPECT_TRUE(block->unlocked) << block->gameObject().name();
        EXPECT_FALSE(Fixed(block)) << block->gameObject().name();
    }
    for (HitBox* block : kept) {
        EXPECT_FALSE(block->unlocked) << block->gameObject().name();
        EXPECT_TRUE(Fixed(block)) << block->gameObject().name();
    }
    EXPECT_FALSE(group->mIsUnlock) << "nine on the ground and two on top still fixed";
    EXPECT_EQ(Structure()->mHitbox.size(), 11u);
}

} // namespace
} // namespace bf::test
