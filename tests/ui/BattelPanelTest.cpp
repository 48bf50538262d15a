#include "ScreensFixture.h"
#include "flow/LevelReferee.h"

using namespace bf;

namespace {

class BattelPanelTest : public test::ScreensFixture {};

struct Threshold {
    int blocks;
    int fallenToWin;
};

TEST(BattelPanelProgress, FillsAtSixtyPercentInSinglePrecision) {
    for (Threshold t : {Threshold{10, 6}, Threshold{25, 16}, Threshold{50, 31}}) {
        SCOPED_TRACE(t.blocks);
        EXPECT_LT(LevelReferee::Progress(t.blocks, t.blocks - (t.fallenToWin - 1)), 1.0f);
        EXPECT_GE(LevelReferee::Progress(t.blocks, t.blocks - t.fallenToWin), 1.0f);
    }
    EXPECT_EQ(LevelReferee::Progress(10, 10), 0.0f);
}

TEST(BattelPanelProgress, VictoryAdditionWritesTheCountsWithoutSeparators) {
    EXPECT_EQ(BattelPanel::VictoryAddition(7, 3, 0, 1, 12), "level:7,bulletcount:30112");
    EXPECT_EQ(BattelPanel::VictoryAddition(2, 10, 8, 0, 5), "level:2,bulletcount:10805");
}

TEST_F(BattelPanelTest, FullBarOpensTheVictoryScreenOnce) {
    mBlocks = 25;
    BuildMainUI();
    UntilLevelLoaded();
    ASSERT_TRUE(mModel);
    EXPECT_EQ(mBattle->mModelContrller.get(), mModel.get());
    EXPECT_EQ(mBattle->mLevelText->text(), "1");
    EXPECT_EQ(mBattle->mNextLevelText->text(), "2");

    StandOnly(25 - 15);
    Frames(1);
    EXPECT_FALSE(mWin->gameObject().activeSelf());
    EXPECT_NEAR(mBattle->mPass_per->fillAmount(), 1.0f, 1e-5f);

    StandOnly(25 - 16);
    Frames(1);
    EXPECT_TRUE(mWin->gameObject().activeSelf());
    EXPECT_TRUE(LevelReferee::Current().Won());

    // Idle once won: more falling blocks change nothing, the screen is not opened again.
    mWin->ShotPanel();
    StandOnly(0);
    Frames(2);
    EXPECT_FALSE(mWin->gameObject().activeSelf());
}

TEST_F(BattelPanelTest, ReloadKeepsTheLevelAndNextLevelRaisesItByOne) {
    BuildMainUI();
    UntilLevelLoaded();
    SetLevel(5);
    mBattle->ReloadLevel();
    UntilLevelLoaded();
    EXPECT_EQ(Account::Int("Account.Level"), 5);
    EXPECT_EQ(mLoaded.back(), "Level_05");
    EXPECT_EQ(mBattle->mPass_per->fillAmount(), 0.0f);

    SetLevel(16);
    mBattle->NextLevel();
    UntilLevelLoaded();
    EXPECT_EQ(Account::Int("Account.Level"), 17);
    EXPECT_EQ(mLoaded.back(), "Level_01");

    // Saved: a fresh data manager reads 17 from the file.
    DataManager reader;
    reader.LoadDataItem("Account", "Account.dat");
    EXPECT_EQ(reader.getDataItemDeep("Account.Level")->mValue, "17");
}

TEST_F(BattelPanelTest, NoStructureShowsAnEmptyBar) {
    BuildMainUI();
    UntilLevelLoaded();
    StandOnly(8);
    Frames(1);
    EXPECT_GT(mBattle->mPass_per->fillAmount(), 0.0f);
    Object::Destroy(&mModel->gameObject());
    Frames(2);
    EXPECT_EQ(mBattle->mPass_per->fillAmount(), 0.0f);
    EXPECT_FALSE(LevelReferee::Current().Won());
}

} // namespace
