#include "ScreensFixture.h"

#include "engine/EngineTypes.h"
#include "engine/scene/SceneFile.h"
#include "flow/FlowTypes.h"
#include "shooting/PlayerControl.h"
#include "shooting/ShootingTypes.h"
#include "shooting/TouchManager.h"
#include "structure/StructureTypes.h"
#include "ui/CannonTypes.h"
#include "ui/UiTypes.h"

using namespace bf;

namespace {

// The real main UI over the first level, whose shot controller selects the single shot at start.
class HomePanelTest : public test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        UseGameScenes();
        SceneManager::LoadSceneNow("LoadGame");
        UntilLevelLoaded(120);
        ASSERT_NE(PlayerControl::mInstance, nullptr);
        Frames(2);
        mPanel = &*MainUI::mInstance->mHomePanel;
    }
    TouchManager& Shots() { return *PlayerControl::mInstance->mTouchManager; }
    static bool Pulsing(Image& image) { return image.GetComponent<Animator>()->isAnimating(); }
    HomePanel* mPanel = nullptr;
};

TEST_F(HomePanelTest, LevelStartSelectsSingleWithoutThePressAnimation) {
    EXPECT_TRUE(mPanel->mIsStart);
    EXPECT_EQ(mPanel->mSingleCountImage->sprite, mPanel->mSelectSprite);
    EXPECT_EQ(mPanel->mFourCountImage->sprite, mPanel->mNoSelectSprite);
    EXPECT_FALSE(Pulsing(*mPanel->mSingleCountImage));
    EXPECT_EQ(mPanel->mSingleCountText->text(), "10");
    EXPECT_EQ(mPanel->mFourCountText->text(), "8");
    EXPECT_EQ(mPanel->mPierceCountText->text(), Account::Text("Account.mPierceCount"));
    EXPECT_TRUE(mPanel->mShotStarBtn->activeSelf());

    mPanel->SetBulletBall(1);
    EXPECT_TRUE(Pulsing(*mPanel->mSingleCountImage));
    EXPECT_TRUE(mPanel->mShotStarBtn->activeSelf()) << "the single button leaves the start hint";
}

TEST_F(HomePanelTest, OtherKindsHideTheHintEvenWhenUsedUp) {
    Shots().mLaserCount = 0;
    mPanel->SetBulletBall(4);
    EXPECT_FALSE(mPanel->mShotStarBtn->activeSelf());
    EXPECT_EQ(Shots().mShootingType, TouchManager::ShootingType::single) << "a used-up kind is not selected";
    EXPECT_EQ(mPanel->mLaserCountImage->sprite, mPanel->mLockSprite);

    mPanel->mOutText->SetActive(true);
    mPanel->SetBulletBall(2);
    EXPECT_EQ(Shots().mShootingType, TouchManager::ShootingType::four);
    EXPECT_EQ(mPanel->mFourCountImage->sprite, mPanel->mSelectSprite);
    EXPECT_FALSE(mPanel->mOutText->activeSelf());
    // A kind used up keeps its lock look through the next selection.
    EXPECT_EQ(mPanel->mLaserCountImage->sprite, mPanel->mLockSprite);
}

} // namespace
