/*
 * Drives the win panel through whole victories and checks the bar, chest, grants and coins it
 * leaves behind. Each fixture test builds the UI, then Win sets the level before showing the
 * panel, and UntilSettled runs frames until mIsLockMove clears. Levels count in sets of four: each
 * win adds a quarter to the bar, and a full bar offers the chest in place of the next button.
 */
#include "ScreensFixture.h"

using namespace bf;

namespace {

class WinPanelTest : public test::ScreensFixture {
protected:
    void Win(int level) {
        SetLevel(level);
        mWin->ShowPanel();
    }
    // The fill runs two seconds; a few frames more let the bar step see the end.
    void UntilSettled() {
        // The cap of 200 frames turns a panel that never unlocks into a failure instead of a hang.
        for (int i = 0; i < 200 && mWin->mIsLockMove; ++i)
            mEngine->Frame();
        ASSERT_FALSE(mWin->mIsLockMove);
    }
};

TEST(WinPanelGrants, FollowTheShotsHeld) {
    struct Case {
        int held;
        int pierce;
    };
    // Values sit on both sides of each step: 10 still grants 7 while 11 grants 3, and 20 grants 3
    // while 21 grants 1.
    for (Case c : {Case{0, 7}, Case{10, 7}, Case{11, 3}, Case{20, 3}, Case{21, 1}, Case{99, 1}})
        EXPECT_EQ(WinPanel::PierceGrant(c.held), c.pierce) << c.held;
    EXPECT_EQ(WinPanel::LaserGrant(0), 1);
    EXPECT_EQ(WinPanel::LaserGrant(1), 1);
    EXPECT_EQ(WinPanel::LaserGrant(2), 0);
}

TEST_F(WinPanelTest, FourthLevelFillsTheLastQuarterAndOpensTheChest) {
    BuildMainUI(false);
    Frames(1);
    Win(4);
    EXPECT_TRUE(mWin->gameObject().activeSelf());
    // Level 4 starts from the three wins before it, 3/4 = 0.75, and ends at 4/4.
    EXPECT_FLOAT_EQ(mWin->mChestPer->fillAmount(), 0.75f);
    EXPECT_EQ(mWin->mChest_LevelText->text(), "3");
    EXPECT_EQ(mWin->mChest_NextLevelText->text(), "4");
    EXPECT_FALSE(mWin->mNextBtn->activeSelf());
    Frames(60);
    EXPECT_TRUE(mWin->mIsLockMove);
    UntilSettled();
    EXPECT_FLOAT_EQ(mWin->mChestPer->fillAmount(), 1.0f);
    EXPECT_EQ(mWin->mChest_LevelText->text(), "4");
    EXPECT_FALSE(mWin->mNextBtn->activeSelf());
    EXPECT_TRUE(mWin->mGetChestPlane->activeSelf());
    EXPECT_TRUE(mWin->mChestAnim->GetBool("IsOpen"));
    // Without a rig the counts read 0: both grants apply.
    EXPECT_EQ(mWin->mPierceAddCountText->text(), "X7");
    EXPECT_EQ(mWin->mLaserAddCountText->text(), "X1");
    EXPECT_TRUE(mWin->mLaserImage->activeSelf());
}

TEST_F(WinPanelTest, FifthLevelStartsANewSetAndShowsTheNextButton) {
    BuildMainUI(false);
    Frames(1);
    Win(5);
    // Level 5 is the first of the second set, so the bar restarts at 0 and ends at 1/4.
    EXPECT_FLOAT_EQ(mWin->mChestPer->fillAmount(), 0.0f);
    EXPECT_EQ(mWin->mChest_LevelText->text(), "0");
    UntilSettled();
    EXPECT_FLOAT_EQ(mWin->mChestPer->fillAmount(), 0.25f);
    EXPECT_EQ(mWin->mChest_LevelText->text(), "1");
    EXPECT_TRUE(mWin->mNextBtn->activeSelf());
    EXPECT_FALSE(mWin->mGetChestPlane->activeSelf());
}

TEST_F(WinPanelTest, ClaimingTheChestSavesBothCountsBeforeMovingOn) {
    BuildMainUI();
    UntilLevelLoaded();
    // Level 8 completes the second set, so the chest opens as it does at 4.
    Win(8);
    UntilSettled();
    ASSERT_TRUE(mWin->mGetChestPlane->activeSelf());
    mWin->GetBullet();
    EXPECT_EQ(Account::Text("Account.mPierceCount"), "7");
    EXPECT_EQ(Account::Text("Account.mLaserCount"), "1");
    EXPECT_EQ(Account::Int("Account.Level"), 9);
    EXPECT_FALSE(mWin->mGetChestPlane->activeSelf());
    EXPECT_FALSE(mWin->gameObject().activeSelf());
    EXPECT_FALSE(mWin->mChestAnim->GetBool("IsOpen"));
    // A separate DataManager loads the file itself, so a count changed only in memory would fail
    // here.
    DataManager reader;
    reader.LoadDataItem("Account", "Account.dat");
    EXPECT_EQ(reader.getDataItemDeep("Account.mPierceCount")->mValue, "7");
    UntilLevelLoaded();
    EXPECT_EQ(mLoaded.back(), "Level_09");
}

TEST_F(WinPanelTest, VictoryPaysTheSceneAmountOfCoins) {
    BuildMainUI(false);
    Frames(1);
    int before = CommonPanel::StoredMoney();
    // The amount must be set before Win, since the payout is checked with no frame run in between.
    mWin->mRewardCoins = 50;
    Win(2);
    EXPECT_EQ(CommonPanel::StoredMoney(), before + 50);
    EXPECT_EQ(mCoins->mMoneyText->text(), std::to_string(before + 50));
}

} // namespace
