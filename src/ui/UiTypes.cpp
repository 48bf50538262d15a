#include "ui/UiTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/scene/TypeRegistry.h"
#include "ui/BattelPanel.h"
#include "ui/CannonTypes.h"
#include "ui/CommonPanel.h"
#include "ui/FailPanel.h"
#include "ui/HomePanel.h"
#include "ui/RateGamePanel.h"
#include "ui/SettingPanel.h"
#include "ui/UiCalls.h"
#include "ui/WinPanel.h"

namespace bf {

void RegisterUiTypes() {
    // An image's own "type" cannot be written in a scene file, where "type" names the component.
    TypeRegistry::Register<Image>("Image").Field("imageType", &Image::type);
    TypeRegistry::Register<ClickCall>("ClickCall")
        .Field("mTarget", &ClickCall::mTarget)
        .Field("mCall", &ClickCall::mCall)
        .Field("mArgument", &ClickCall::mArgument);
    TypeRegistry::Register<BattelPanel>("BattelPanel")
        .Field("mPass_per", &BattelPanel::mPass_per)
        .Field("mLevelText", &BattelPanel::mLevelText)
        .Field("mNextLevelText", &BattelPanel::mNextLevelText)
        .Field("mLevel", &BattelPanel::mLevel)
        .Field("mIsWin", &BattelPanel::mIsWin);
    TypeRegistry::Register<WinPanel>("WinPanel")
        .Field("mIsLockMove", &WinPanel::mIsLockMove)
        .Field("currentValue", &WinPanel::currentValue)
        .Field("targetValue", &WinPanel::targetValue)
        .Field("mLockTo", &WinPanel::mLockTo)
        .Field("mGetChestPlane", &WinPanel::mGetChestPlane)
        .Field("mNextBtn", &WinPanel::mNextBtn)
        .Field("mChestPer", &WinPanel::mChestPer)
        .Field("mChest_LevelText", &WinPanel::mChest_LevelText)
        .Field("mChest_NextLevelText", &WinPanel::mChest_NextLevelText)
        .Field("mChestAnim", &WinPanel::mChestAnim)
        .Field("mLaserAddCountText", &WinPanel::mLaserAddCountText)
        .Field("mPierceAddCountText", &WinPanel::mPierceAddCountText)
        .Field("mLaserImage", &WinPanel::mLaserImage)
        .Field("mRewardCoins", &WinPanel::mRewardCoins)
        .Field("mRewardCoinPoint", &WinPanel::mRewardCoinPoint);
    TypeRegistry::Register<FailPanel>("FailPanel");
    TypeRegistry::Register<HomePanel>("HomePanel")
        .Field("mSingleCountImage", &HomePanel::mSingleCountImage)
        .Field("mFourCountImage", &HomePanel::mFourCountImage)
        .Field("mPierceCountImage", &HomePanel::mPierceCountImage)
        .Field("mLaserCountImage", &HomePanel::mLaserCountImage)
        .Field("mSelectSprite", &HomePanel::mSelectSprite)
        .Field("mNoSelectSprite", &HomePanel::mNoSelectSprite)
        .Field("mLockSprite", &HomePanel::mLockSprite)
        .Field("mSingleCountText", &HomePanel::mSingleCountText)
        .Field("mFourCountText", &HomePanel::mFourCountText)
        .Field("mPierceCountText", &HomePanel::mPierceCountText)
        .Field("mLaserCountText", &HomePanel::mLaserCountText)
        .Field("mShotStarBtn", &HomePanel::mShotStarBtn)
        .Field("mOutText", &HomePanel::mOutText)
        .Field("mIsStart", &HomePanel::mIsStart);
    TypeRegistry::Register<CommonPanel>("CommonPanel")
        .Field("mMoneyText", &CommonPanel::mMoneyText)
        .Field("mMoney", &CommonPanel::mMoney)
        .Field("mCoinTransform", &CommonPanel::mCoinTransform)
        .Field("mGoldImage", &CommonPanel::mGoldImage)
        .Field("mGoldRise", &CommonPanel::mGoldRise)
        .Field("mCoinObj", &CommonPanel::mCoinObj);
    TypeRegistry::Register<SettingPanel>("SettingPanel")
        .Field("mSoundOnSprite", &SettingPanel::mSoundOnSprite)
        .Field("mSoundOffSprite", &SettingPanel::mSoundOffSprite)
        .Field("mSoundImage", &SettingPanel::mSoundImage)
        .Field("mHapticImage", &SettingPanel::mHapticImage);
    TypeRegistry::Register<RateGamePanel>("RateGamePanel")
        .Field("mStarList", &RateGamePanel::mStarList)
        .Field("mStarEmpty", &RateGamePanel::mStarEmpty)
        .Field("mStarNormal", &RateGamePanel::mStarNormal)
        .Field("mStarEmptyColor", &RateGamePanel::mStarEmptyColor)
        .Field("mStarNormalColor", &RateGamePanel::mStarNormalColor)
        .Field("mBtn_Off", &RateGamePanel::mBtn_Off)
        .Field("mIsShow", &RateGamePanel::mIsShow);

    UiCalls::Register("BattelPanel.ShowPanel", &BattelPanel::ShowPanel);
    UiCalls::Register("BattelPanel.ShotPanel", &BattelPanel::ShotPanel);
    UiCalls::Register("BattelPanel.ReloadLevel", &BattelPanel::ReloadLevel);
    UiCalls::Register("BattelPanel.NextLevel", &BattelPanel::NextLevel);
    UiCalls::Register("WinPanel.GetBullet", &WinPanel::GetBullet);
    UiCalls::Register("FailPanel.ClickAdsBtn_Aircaft", &FailPanel::ClickAdsBtn_Aircaft);
    UiCalls::Register("HomePanel.ShowPanel", &HomePanel::ShowPanel);
    UiCalls::Register("HomePanel.ShotPanel", &HomePanel::ShotPanel);
    UiCalls::Register("HomePanel.SetBulletBall", &HomePanel::SetBulletBall);
    UiCalls::Register("CommonPanel.ShowCoin", &CommonPanel::ShowCoin);
    UiCalls::Register("CommonPanel.AddMoney", &CommonPanel::AddMoney);
    UiCalls::Register("CommonPanel.LoseMoney", &CommonPanel::LoseMoney);
    UiCalls::Register("SettingPanel.ShowPanel", &SettingPanel::ShowPanel);
    UiCalls::Register("SettingPanel.ShotPanel", &SettingPanel::ShotPanel);
    UiCalls::Register("SettingPanel.OnClickSound", &SettingPanel::OnClickSound);
    UiCalls::Register("SettingPanel.OnClickMusic", &SettingPanel::OnClickMusic);
    UiCalls::Register("SettingPanel.OnClickHaptic", &SettingPanel::OnClickHaptic);
    UiCalls::Register("RateGamePanel.OnClickStar", &RateGamePanel::OnClickStar);
    UiCalls::Register("RateGamePanel.ShotPanel", &RateGamePanel::ShotPanel);

    // The cannon collection is a screen of this module too.
    RegisterCannonTypes();
}

} // namespace bf
