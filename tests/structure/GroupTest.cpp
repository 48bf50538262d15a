/*
 * Checks when a group of blocks gives way and which other groups it takes along. A group with a
 * block resting on another block is released once fewer than eight of its blocks are fixed, and
 * the release runs on through the groups after it in the structure's list. Unlocking a block only
 * changes the counts; the release follows at the group's next check, normally in the next frame.
 * The tests therefore play some frames first to let blocks find their supporters, then unlock,
 * then step once.
 */
#include "StructureFixture.h"

namespace bf::test {
namespace {

class GroupTest : public StructureTest {
protected:
    /// Three groups of the given column heights side by side, in list order.
    std::vector<std::vector<HitBox*>> ThreeGroups(int a, int b, int c) {
        // Columns stand 3 units apart, so no block rests on a neighbouring group and only the list
        // order links them.
        Ground();
        std::vector<std::vector<HitBox*>> groups;
        int heights[] = {a, b, c};
        for (int g = 0; g < 3; ++g) {
            HitBoxContrller* group = Group("G" + std::to_string(g));
            groups.push_back(Column(group, "G" + std::to_string(g) + "_", 3.0f * static_cast<float>(g), 0.0f, heights[g]));
        }
        return groups;
    }
    HitBoxContrller* GroupAt(size_t i) { return Structure()->mHitBoxContrller[i].get(); }
    // Asks for the flag and a loose body together, so a block marked unlocked but still held
    // counts as a failure. An empty list passes.
    static bool AllUnlocked(const std::vector<HitBox*>& blocks) {
        for (HitBox* b : blocks)
            if (!b->unlocked || Fixed(b))
                return false;
        return true;
    }
    static bool NoneUnlocked(const std::vector<HitBox*>& blocks) {
        for (HitBox* b : blocks)
            if (b->unlocked)
                return false;
        return true;
    }
};

TEST_F(GroupTest, GroupOfEightStandsUntilOneIsUnlockedThenReleasesItselfAndLaterGroups) {
    auto groups = ThreeGroups(8, 8, 8);
    Frames(3);
    EXPECT_EQ(Structure()->mBrickCount, 24);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(GroupAt(i)->mIsUnlock);
        EXPECT_TRUE(NoneUnlocked(groups[i]));
    }
    // Leaves seven fixed blocks in the middle group, one too few to stand.
    groups[1][3]->Unlock();
    EXPECT_FALSE(GroupAt(1)->mIsUnlock) << "nothing happens until the next check";
    Frames(1);
    EXPECT_TRUE(NoneUnlocked(groups[0])) << "earlier groups are not touched";
    EXPECT_FALSE(GroupAt(0)->mIsUnlock);
    EXPECT_TRUE(AllUnlocked(groups[1]));
    EXPECT_TRUE(AllUnlocked(groups[2]));
    EXPECT_TRUE(GroupAt(1)->mIsUnlock);
    EXPECT_TRUE(GroupAt(2)->mIsUnlock);
    // 24 blocks less the 16 of the second and third groups. The brick count below is the number at
    // the start and does not shrink.
    EXPECT_EQ(Structure()->mHitbox.size(), 8u);
    EXPECT_EQ(Structure()->mBrickCount, 24);
}

TEST_F(GroupTest, SmallGroupWithSupportedBlockReleasesAtTheFirstCheck) {
    // Seven blocks are too few from the beginning, so the middle group falls with no block struck
    // and takes the third along.
    auto groups = ThreeGroups(8, 7, 8);
    Frames(3);
    EXPECT_TRUE(NoneUnlocked(groups[0]));
    EXPECT_TRUE(AllUnlocked(groups[1]));
    EXPECT_TRUE(AllUnlocked(groups[2]));
}

TEST_F(GroupTest, GroupOnTheGroundNeverChecksItself) {
    Ground();
    HitBoxContrller* flat = Group("Flat");
    std::vector<HitBox*> blocks;
    for (int i = 0; i < 3; ++i)
        blocks.push_back(Block(flat, "F" + std::to_string(i), glm::vec3(2.0f * static_cast<float>(i), 0.0f, 0.0f)));
    HitBoxContrller* later = Group("Later");
    auto column = Column(later, "L", 10.0f, 0.0f, 9);
    Frames(3);
    EXPECT_FALSE(flat->mIsUnlock) << "three fixed blocks, but none rests on a block";
    EXPECT_TRUE(NoneUnlocked(blocks));
    EXPECT_TRUE(NoneUnlocked(column));
    // Two fixed blocks remain, far below eight, yet nothing falls: the small number matters only
    // where a block rests on another.
    blocks[0]->Unlock();
    Frames(2);
    EXPECT_TRUE(NoneUnlocked({blocks[1], blocks[2]}));
    EXPECT_TRUE(NoneUnlocked(column));
}

TEST_F(GroupTest, ReleasingTheLastGroupReleasesOnlyIt) {
    auto groups = ThreeGroups(8, 8, 8);
    Frames(2);
    groups[2][0]->Unlock();
    Frames(1);
    EXPECT_TRUE(NoneUnlocked(groups[0]));
    EXPECT_TRUE(NoneUnlocked(groups[1]));
    EXPECT_TRUE(AllUnlocked(groups[2]));
    EXPECT_EQ(Structure()->mHitbox.size(), 16u);
}

TEST_F(GroupTest, ReleaseOfAGroupNotInTheStructureReleasesOnlyItself) {
    auto groups = ThreeGroups(8, 8, 8);
    Frames(2);
    // Fetched before the erase, after which index 0 is the second group.
    HitBoxContrller* stray = GroupAt(0);
    Structure()->mHitBoxContrller.erase(Structure()->mHitBoxContrller.begin());
    // The group still checks itself with seven blocks left, but it has no place in the list from
    // which to go on to later groups.
    groups[0][0]->Unlock();
    Frames(1);
    EXPECT_TRUE(AllUnlocked(groups[0]));
    EXPECT_TRUE(stray->mIsUnlock);
    EXPECT_TRUE(NoneUnlocked(groups[1]));
    EXPECT_TRUE(NoneUnlocked(groups[2]));
}

// The kept count must follow flags changed earlier in the same after-update phase.
TEST_F(GroupTest, CountFollowsFlagsChangedWithinTheFrame) {
    Ground();
    HitBoxContrller* group = Group("G");
    auto column = Column(group, "C", 0.0f, 0.0f, 9);
    Frames(2);
    // No frame is played from here on, so a count refreshed only once a frame would still say 9
    // after the unlocks.
    EXPECT_EQ(group->FixedCount(), 9);
    column[4]->Unlock();
    EXPECT_EQ(group->FixedCount(), 8);
    column[5]->Unlock();
    EXPECT_EQ(group->FixedCount(), 7);
    // Makes the group's check by hand. With seven fixed blocks it releases at once, which empties
    // the count and the structure's list.
    group->UpdateInfo();
    EXPECT_TRUE(group->mIsUnlock);
    EXPECT_EQ(group->FixedCount(), 0);
    EXPECT_TRUE(Structure()->mHitbox.empty());
}

} // namespace
} // namespace bf::test
