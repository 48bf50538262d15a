#include "ui/ScreensFixture.h"

#include "flow/StartUp.h"

#include <limits>

using namespace bf;

namespace {

class MainUITest : public test::ScreensFixture {};

TEST_F(MainUITest, LevelsCycleThroughTheSixteenScenes) {
    BuildMainUI(false);
    struct Case {
        int level;
        const char* scene;
    };
    for (Case c : {Case{1, "Level_01"}, Case{16, "Level_16"}, Case{17, "Level_01"}, Case{20, "Level_04"}, Case{33, "Level_01"}})
        EXPECT_EQ(mUi->LevelSceneName(c.level), c.scene) << c.level;
}

TEST_F(MainUITest, StartUpLoadsTheSavedLevelAndHidesTheLoadingScreen) {
    BuildMainUI();
    UntilLevelLoaded();
    EXPECT_EQ(mLoaded, std::vector<std::string>{"Level_01"});
    EXPECT_EQ(mUi->mCurrentStageName, "Level_01");
    EXPECT_TRUE(Log::Contains("level_name: Level_01"));
    EXPECT_TRUE(Log::Contains("level in view: Level_01")) << "the page's tests wait for this line";
    EXPECT_TRUE(Log::Contains("Unload loadgame error : "));
    EXPECT_FALSE(mUi->mMainUICamera->gameObject().activeSelf());
    EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneByName("Level_01"));
}

TEST_F(MainUITest, RestartReloadsTheSameSceneAndAddLevelMovesOn) {
    BuildMainUI();
    UntilLevelLoaded();
    SetLevel(5);
    mUi->Restart();
    UntilLevelLoaded();
    EXPECT_EQ(mLoaded.back(), "Level_05");
    std::vector<std::string> scenes;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        scenes.push_back(SceneManager::GetSceneAt(i)->name());
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "Level_05"), 1);
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "Level_01"), 0) << ::testing::PrintToString(scenes);
    EXPECT_EQ(Account::Int("Account.Level"), 5);
    mUi->AddLevel();
    UntilLevelLoaded();
    EXPECT_EQ(mLoaded.back(), "Level_06");
    EXPECT_EQ(SceneManager::GetSceneByName("Level_05"), nullptr);
    EXPECT_EQ(Account::Int("Account.Level"), 6);
}

TEST_F(MainUITest, InterstitialsAreLetThroughOncePerThirtySeconds) {
    BuildMainUI(false);
    mUi->gameObject().SetActive(true);
    mUi->ShowInterstitials(false);
    EXPECT_FALSE(mUi->mStopCd);
    EXPECT_EQ(mUi->AdCd, 0.0f);
    Frames(600); // 10 s
    mUi->ShowInterstitials(true);
    EXPECT_FALSE(mUi->mStopCd);
    EXPECT_GT(mUi->AdCd, 9.9f); // dropped: the cool-down runs on
    Frames(1200 + 2);          // 30 s after the first request
    EXPECT_TRUE(mUi->mStopCd);
    float frozen = mUi->AdCd;
    Frames(10);
    EXPECT_EQ(mUi->AdCd, frozen);
    mUi->ShowInterstitials(true);
    EXPECT_FALSE(mUi->mStopCd);
    EXPECT_EQ(mUi->AdCd, 0.0f);
}

TEST_F(MainUITest, FiveQuickTapsOpenTheDiagnostics) {
    BuildMainUI(false);
    mUi->gameObject().SetActive(true);
    for (int i = 0; i < 4; ++i) {
        mUi->ShowTestSuite();
        Frames(6);
    }
    EXPECT_FALSE(Log::Contains("ad diagnostics"));
    mUi->ShowTestSuite();
    EXPECT_TRUE(Log::Contains("ad diagnostics"));
    Log::ClearHistory();
    Frames(70);
    EXPECT_EQ(mUi->onClickCount(), 0);
    for (int i = 0; i < 6; ++i) {
        mUi->ShowTestSuite();
        Frames(66); // just over a second between taps
    }
    EXPECT_FALSE(Log::Contains("ad diagnostics"));
}

class StartUpTest : public test::ScreensFixture {};

TEST_F(StartUpTest, CountsTheLaunchesOfEachDay) {
    EXPECT_EQ(StartUp::CountLaunch("20240301"), 1);
    EXPECT_EQ(Preferences::GetString("Today"), "20240301");
    EXPECT_EQ(StartUp::CountLaunch("20240301"), 2);
    Preferences::Reload(); // a new run reads the stored file
    EXPECT_EQ(StartUp::CountLaunch("20240301"), 3);
    EXPECT_EQ(Preferences::GetInt("StartUp"), 3);
    EXPECT_EQ(StartUp::CountLaunch("20240302"), 1);
    EXPECT_EQ(Preferences::GetString("Today"), "20240302");
    EXPECT_EQ(StartUp::LocalDate().size(), 8u);
}

TEST_F(StartUpTest, AStoredCountOutOfRangeNeitherOverflowsNorGoesBelowOne) {
    struct Case {
        int stored;
        int counted;
    };
    for (Case c : {Case{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
                   Case{std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()}, Case{-5, 1},
                   Case{std::numeric_limits<int>::min(), 1}}) {
        Preferences::SetString("Today", "20240301");
        Preferences::SetInt("StartUp", c.stored);
        EXPECT_EQ(StartUp::CountLaunch("20240301"), c.counted) << c.stored;
        EXPECT_EQ(Preferences::GetInt("StartUp"), c.counted) << c.stored;
    }
}

TEST_F(StartUpTest, LoadingBarFillsTowardsNinetyNineHundredths) {
    BuildMainUI(false);
    mLoading->mLoadUISpeed = 1.0f;
    mLoading->UpdatePercent(0.0f);
    mLoading->UpdateLoadUIProgress(0.99f);
    Frames(30);
    float halfway = mLoading->mCurrentPercent;
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 0.99f);
    // A second animation starts from the value shown, and the first stops.
    mLoading->UpdateLoadUIProgress(0.5f);
    Frames(60);
    EXPECT_FLOAT_EQ(mLoading->mCurrentPercent, 0.5f);
    EXPECT_FLOAT_EQ(mLoading->mLoadingProgress->fillAmount(), 0.5f);
}

} // namespace
