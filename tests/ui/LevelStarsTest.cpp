#include "ScreensFixture.h"
#include "flow/LevelReferee.h"

#include "data/StarRecord.h"
#include "shooting/PlayerControl.h"
#include "shooting/TouchManager.h"
#include "structure/StructureBuilder.h"
#include "ui/LevelStars.h"

using namespace bf;

namespace {

TEST(LevelStarsRule, ThreeAtParTwoWithinTwoMoreOneBeyond) {
    struct Case {
        int shots, par, stars;
    };
    for (Case c : {Case{1, 1, 3}, Case{0, 1, 3}, Case{2, 1, 2}, Case{3, 1, 2}, Case{4, 1, 1}, Case{6, 6, 3}, Case{8, 6, 2},
                   Case{9, 6, 1}, Case{18, 3, 1}})
        EXPECT_EQ(LevelReferee::Stars(c.shots, c.par), c.stars) << c.shots << " shots, par " << c.par;
}

TEST(StarRecordText, KeepsTheBestDigitPerLevelScene) {
    struct Case {
        std::string record;
        int scene, stars;
        std::string raised;
    };
    for (const Case& c : {Case{StarRecord::Empty(), 1, 3, "3000000000000000"},
                          Case{"3120000000000000", 2, 3, "3320000000000000"},
                          Case{"3120000000000000", 1, 1, "3120000000000000"}, // a worse replay keeps the best
                          Case{"", 3, 2, "0020000000000000"},                  // an empty record is laid out
                          Case{"3x9", 2, 1, "3100000000000000"},               // damaged digits read as not won
                          Case{StarRecord::Empty(), 17, 2, "00000000000000002"}})
        EXPECT_EQ(StarRecord::Raised(c.record, c.scene, c.stars), c.raised) << c.record << " scene " << c.scene;
    EXPECT_EQ(StarRecord::Best("3120", 2), 1);
    EXPECT_EQ(StarRecord::Best("3120", 9), 0);
    EXPECT_EQ(StarRecord::Best("3120", 0), 0);
    EXPECT_EQ(LevelStars::SceneNumber("Level_07"), 7);
    EXPECT_EQ(LevelStars::SceneNumber("Range"), 0);
    EXPECT_EQ(LevelStars::SceneNumber("Level_"), 0);
}

// The victory of the first real level, with the main UI scene and the account.
class LevelStarsVictory : public test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        UseGameScenes();
        StartAndPlayUntilTheFirstLevel();
        ASSERT_NE(MainUI::mInstance, nullptr);
        ASSERT_NE(PlayerControl::mInstance, nullptr);
        ASSERT_NE(ModelContrller::mInstance, nullptr);
        mPar = ModelContrller::mInstance->GetComponent<StructureBuilder>()->mLevel.par;
    }
    // Wins the level having fired `shots` and lets the stars pop in.
    WinPanel& WinWith(int shots) {
        ShotsFired(shots);
        WinPanel& win = *MainUI::mInstance->mWinPanel;
        win.ShowPanel();
        win.SkipWait(); // as a tap does: the card, not the fall behind it
        Frames(90);
        return win;
    }
    int mPar = 0;
};

TEST_F(LevelStarsVictory, ShowsTheEarnedStarsLitAndTheOthersDimmed) {
    WinPanel& win = WinWith(mPar + 1);
    EXPECT_EQ(win.mStarsEarned, 2);
    ASSERT_EQ(win.mStarImages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        Image& star = *win.mStarImages[static_cast<size_t>(i)];
        EXPECT_EQ(star.color, i < 2 ? win.mStarLitColor : win.mStarDimColor) << "star " << i;
        EXPECT_NEAR(star.transform().localScale().x, 1.0f, 1e-4f) << "star " << i << " has popped in";
    }
    EXPECT_EQ(Account::Text("Account.Stars"), "2000000000000000");
}

TEST_F(LevelStarsVictory, StarsPopInOnTheGameClockOneAfterTheOther) {
    ShotsFired(mPar);
    WinPanel& win = *MainUI::mInstance->mWinPanel;
    win.ShowPanel();
    win.SkipWait();
    auto scale = [&win](int i) { return win.mStarImages[static_cast<size_t>(i)]->transform().localScale().x; };
    EXPECT_FLOAT_EQ(scale(0), 0.0f);
    // Fixed frames of 1/60 s: the first star is due after 0.3 s, the third after 0.9 s.
    Frames(30);
    EXPECT_GT(scale(0), 0.0f);
    EXPECT_FLOAT_EQ(scale(2), 0.0f);
    Frames(60);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(scale(i), 1.0f, 1e-4f) << "star " << i;
}

TEST_F(LevelStarsVictory, AWorseReplayKeepsTheBestResult) {
    WinWith(mPar);
    EXPECT_EQ(Account::Text("Account.Stars"), "3000000000000000");
    WinPanel& again = WinWith(mPar + 5);
    EXPECT_EQ(again.mStarsEarned, 1) << "the screen shows what this win earned";
    EXPECT_EQ(Account::Text("Account.Stars"), "3000000000000000");
}

} // namespace
