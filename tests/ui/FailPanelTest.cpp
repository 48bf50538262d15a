#include "ScreensFixture.h"
#include "flow/LevelReferee.h"

#include "engine/EngineTypes.h"
#include "engine/scene/SceneFile.h"
#include "flow/FlowTypes.h"
#include "shooting/PlayerControl.h"
#include "shooting/ShootingTypes.h"
#include "shooting/TouchManager.h"
#include "structure/StructureTypes.h"
#include "ui/GameLinks.h"
#include "ui/CannonTypes.h"
#include "ui/UiTypes.h"

using namespace bf;

namespace {

TEST(FailPanelAddition, ReportsTheBarWithTwoDecimals) {
    EXPECT_EQ(FailPanel::FailAddition(3, 0.456f), "level:3,complete:0.46");
    EXPECT_EQ(FailPanel::FailAddition(3, 0.0f), "level:3,complete:0.00");
    EXPECT_EQ(FailPanel::FailAddition(12, 1.0f), "level:12,complete:1.00");
}

// The real main UI and first level (with its battle rig), events recorded as they leave the screens.
class FailPanelTest : public test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        UseGameScenes();
        GameLinks::SetTrackListener([this](const std::string& event, const std::string& addition) {
            mEvents.push_back(event + "|" + addition);
        });
        SceneManager::LoadSceneNow("LoadGame");
        for (int frame = 0; frame < 120; ++frame) {
            mEngine->Frame();
            if (MainUI::mInstance != nullptr && !MainUI::mInstance->mCurrentStageName.empty() &&
                !LoadingUI::mInstance->gameObject().activeSelf())
                break;
        }
        ASSERT_NE(PlayerControl::mInstance, nullptr);
        mEvents.clear();
    }
    void TearDown() override {
        GameLinks::SetTrackListener(nullptr);
        ScreensFixture::TearDown();
    }
    TouchManager& Shots() { return *PlayerControl::mInstance->mTouchManager; }
    std::vector<std::string> mEvents;
};

TEST_F(FailPanelTest, ShowPanelReportsTheLevelAndTheBar) {
    LevelReferee::Current().Win();
    MainUI::mInstance->mBattelPanel->mPass_per->SetFillAmount(0.456f);
    MainUI::mInstance->mFailPanel->ShowPanel();
    EXPECT_TRUE(MainUI::mInstance->mFailPanel->gameObject().activeSelf());
    EXPECT_EQ(mEvents, std::vector<std::string>{"Fail|level:1,complete:0.46"});
}

TEST_F(FailPanelTest, RescueVideoRefillsSkipsAndReportsInOrder) {
    MainUI& ui = *MainUI::mInstance;
    Account::Save("Account.Level", 7);
    ui.mBattelPanel->UpdateInfoLevel();
    Shots().mSingleCount = 0;
    Shots().mFourCount = 0;
    Shots().mPierceCount = 0;
    Shots().mLaserCount = 0;
    LevelReferee::Current().Lose();
    FailPanel& fail = *ui.mFailPanel;
    fail.gameObject().SetActive(true);

    fail.ClickAdsBtn_Aircaft(); // no ad network here: the failure callback, nothing else
    EXPECT_TRUE(fail.gameObject().activeSelf());
    // The ad manager's callbacks of a fully watched video: reward, then close.
    fail.VideoAddBulletSuccess_Skip();
    EXPECT_FALSE(LevelReferee::Current().Lost());
    EXPECT_EQ(Shots().mSingleCount, 10);
    EXPECT_EQ(Shots().mFourCount, 8);
    EXPECT_EQ(ui.mHomePanel->mSingleCountText->text(), "10");
    fail.VideoAddBulletClose_Skip();
    EXPECT_FALSE(fail.gameObject().activeSelf());
    EXPECT_EQ(Account::Int("Account.Level"), 8);

    EXPECT_EQ(mEvents, (std::vector<std::string>{
                           "VideoAdClick |level:7,where:skip",
                           "VideoAdShow |level:7,where:skip",
                           "tolv_ad_reward |RwType:Null",
                           "VideoAdPlay |level:7,where:skip",
                           "VideoAdClose |level:7,where:skip",
                           "tolv_ad_inter|InType:null",
                           "Victory|level:7,bulletcount:10800",
                       }));
    UntilLevelLoaded();
    EXPECT_EQ(ui.mCurrentStageName, "Level_08");
}

TEST_F(FailPanelTest, VictoryReportsTheCountsOfTheRig) {
    MainUI& ui = *MainUI::mInstance;
    Account::Save("Account.Level", 7);
    ui.mBattelPanel->UpdateInfoLevel();
    Shots().mSingleCount = 3;
    Shots().mFourCount = 0;
    Shots().mLaserCount = 1;
    Shots().mPierceCount = 12;
    ui.mBattelPanel->NextLevel();
    ASSERT_FALSE(mEvents.empty());
    EXPECT_EQ(mEvents.back(), "Victory|level:7,bulletcount:30112");
}

} // namespace
