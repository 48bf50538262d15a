#include "services/ServicesTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "services/ADTest.h"
#include "services/AdManager.h"
#include "services/AdsBtnShow.h"
#include "services/AdsButton.h"
#include "services/AttributionManager.h"
#include "services/AttributionStarter.h"
#include "services/AudioManager.h"
#include "services/AudioObject.h"
#include "services/VibrateManager.h"
#include "ui/UiCalls.h"

namespace bf {

void RegisterServicesTypes() {
    TypeRegistry::Register<AudioObject>("AudioObject")
        .Field("mAudioSource", &AudioObject::mAudioSource)
        .Field("mIsInUse", &AudioObject::mIsInUse)
        .Field("mCurrentTime", &AudioObject::mCurrentTime);
    TypeRegistry::Register<AudioManager>("AudioManager")
        .Field("mAudioList", &AudioManager::mAudioList)
        .Field("mIsAudioOn", &AudioManager::mIsAudioOn)
        .Field("mIsMusicOn", &AudioManager::mIsMusicOn)
        .Field("mBGMAudio", &AudioManager::mBGMAudio)
        .Field("Musicclip", &AudioManager::Musicclip)
        .Field("mBullet", &AudioManager::mBullet)
        .Field("mNitroLoop", &AudioManager::mNitroLoop)
        .Field("mTurnLoop", &AudioManager::mTurnLoop)
        .Field("mTurnFinish", &AudioManager::mTurnFinish);
    TypeRegistry::Register<VibrateManager>("VibrateManager")
        .Field("mIsVibrateOn", &VibrateManager::mIsVibrateOn)
        .Field("mLightCD", &VibrateManager::mLightCD)
        .Field("mMediumCD", &VibrateManager::mMediumCD);
    TypeRegistry::Register<AdManager>("AdManager")
        .Field("mIsAdsOn", &AdManager::mIsAdsOn)
        .Field("mIsBannerOn", &AdManager::mIsBannerOn)
        .Field("mIsInterOn", &AdManager::mIsInterOn)
        .Field("mIsRewordOn", &AdManager::mIsRewordOn);
    TypeRegistry::Register<AdsBtnShow>("AdsBtnShow")
        .Field("mVideoPlayIcon", &AdsBtnShow::mVideoPlayIcon)
        .Field("mVideoCoinIcon", &AdsBtnShow::mVideoCoinIcon)
        .Field("mVideoText", &AdsBtnShow::mVideoText)
        .Field("mVideoWaitingCircle", &AdsBtnShow::mVideoWaitingCircle)
        .Field("mVideoButton", &AdsBtnShow::mVideoButton)
        .Field("mVideoFalseColor", &AdsBtnShow::mVideoFalseColor);
    TypeRegistry::Register<AdsButton>("AdsButton")
        .Field("mImage", &AdsButton::mImage)
        .Field("mHasAdsSprite", &AdsButton::mHasAdsSprite)
        .Field("mNoAdsSprite", &AdsButton::mNoAdsSprite)
        .Field("mImageColor", &AdsButton::mImageColor)
        .Field("mTextColor", &AdsButton::mTextColor)
        .Field("mLightColor", &AdsButton::mLightColor)
        .Field("mDarkColor", &AdsButton::mDarkColor);
    TypeRegistry::Register<ADTest>("ADTest");
    TypeRegistry::Register<AttributionManager>("AttributionManager")
        .Field("gameId", &AttributionManager::gameId)
        .Field("version", &AttributionManager::version)
        .Field("svncode", &AttributionManager::svncode);
    TypeRegistry::Register<AttributionStarter>("AttributionStarter").Field("mIsAttributionOn", &AttributionStarter::mIsAttributionOn);

    // Operations that scene buttons call by name.
    UiCalls::Register("ADTest.OnClickADTest", &ADTest::OnClickADTest);
    UiCalls::Register("AdManager.ShowTestSuite", &AdManager::ShowTestSuite);
    UiCalls::Register("AdManager.NoAds", &AdManager::NoAds);
    UiCalls::Register("VibrateManager.VibrateLight", &VibrateManager::VibrateLight);
    UiCalls::Register("VibrateManager.VibrateMedium", &VibrateManager::VibrateMedium);
    UiCalls::Register("VibrateManager.VibrateHeavy", &VibrateManager::VibrateHeavy);
    UiCalls::Register("VibrateManager.VibrateHeavy3", &VibrateManager::VibrateHeavy3);
}

} // namespace bf
