#include "ui/SettingPanel.h"

#include "data/Account.h"
#include "engine/core/GameObject.h"
#include "engine/core/Require.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/ComfortSettings.h"
#include "flow/MainUI.h"

#include "services/AudioManager.h"
#include "services/VibrateManager.h"
#include "ui/UiCalls.h"

namespace bf {

void SettingPanel::OnEnable() { UpdateSetting(); }

void SettingPanel::ShowSwitch(Image& image, bool on) const {
    image.sprite = on ? mSoundOnSprite : mSoundOffSprite;
    if (ComfortSettings::colourSafe())
        image.color = on ? cSafeOnColor : cSafeOffColor;
    else
        image.color = on ? mSwitchColor : mSwitchOffColor;
}

void SettingPanel::UpdateComfort() {
    auto show = [this](const Ref<Image>& image, bool on) {
        if (image)
            ShowSwitch(*image, on);
    };
    show(mReducedMotionImage, ComfortSettings::reducedMotion());
    show(mColourSafeImage, ComfortSettings::colourSafe());
    show(mLeftHandedImage, ComfortSettings::leftHanded());
    if (mTextSizeText)
        mTextSizeText->SetText(std::to_string(ComfortSettings::textSize()) + " %");
}

void SettingPanel::UpdateSetting() {
    // The comfort switches need no manager; they show their state in any case.
    UpdateComfort();
    if (AudioManager::mInstance == nullptr)
        return;
    ShowSwitch(*mSoundImage, AudioManager::mInstance->mIsAudioOn);
    ShowSwitch(*mHapticImage, Require(VibrateManager::mInstance, "VibrateManager").mIsVibrateOn);
    if (mMusicImage)
        ShowSwitch(*mMusicImage, AudioManager::mInstance->mIsMusicOn);
}

void SettingPanel::ShowPanel() {
    gameObject().SetActive(true);
    Require(MainUI::mInstance, "MainUI").ShowInterstitials(false);
}

void SettingPanel::ShotPanel() { gameObject().SetActive(false); }

void SettingPanel::OnClickSound() {
    AudioManager& audio = Require(AudioManager::mInstance, "AudioManager");
    audio.SetAudioOn(!audio.mIsAudioOn);
    UpdateSetting();
}

void SettingPanel::OnClickMusic() {
    AudioManager& audio = Require(AudioManager::mInstance, "AudioManager");
    audio.SetMusicOn(!audio.mIsMusicOn);
    UpdateSetting();
}

void SettingPanel::OnClickHaptic() {
    VibrateManager& haptics = Require(VibrateManager::mInstance, "VibrateManager");
    haptics.SetVibrateOn(!haptics.mIsVibrateOn);
    UpdateSetting();
}

void SettingPanel::OnClickReducedMotion() {
    ComfortSettings::SetReducedMotion(!ComfortSettings::reducedMotion());
    UpdateComfort();
}

void SettingPanel::OnClickColourSafe() {
    ComfortSettings::SetColourSafe(!ComfortSettings::colourSafe());
    UpdateComfort();
}

void SettingPanel::OnClickLeftHanded() {
    ComfortSettings::SetLeftHanded(!ComfortSettings::leftHanded());
    UpdateComfort();
}

void SettingPanel::OnClickTextSize() {
    bool large = ComfortSettings::textSize() == ComfortSettings::cLargeText;
    ComfortSettings::SetTextSize(large ? ComfortSettings::cNormalText : ComfortSettings::cLargeText);
    UpdateComfort();
}

void SettingPanel::RegisterType() {
    TypeRegistry::Register<SettingPanel>("SettingPanel")
        .Field("mSoundOnSprite", &SettingPanel::mSoundOnSprite)
        .Field("mSoundOffSprite", &SettingPanel::mSoundOffSprite)
        .Field("mSoundImage", &SettingPanel::mSoundImage)
        .Field("mHapticImage", &SettingPanel::mHapticImage)
        .Field("mMusicImage", &SettingPanel::mMusicImage)
        .Field("mReducedMotionImage", &SettingPanel::mReducedMotionImage)
        .Field("mColourSafeImage", &SettingPanel::mColourSafeImage)
        .Field("mLeftHandedImage", &SettingPanel::mLeftHandedImage)
        .Field("mTextSizeText", &SettingPanel::mTextSizeText)
        .Field("mSwitchColor", &SettingPanel::mSwitchColor)
        .Field("mSwitchOffColor", &SettingPanel::mSwitchOffColor);
    UiCalls::Register("SettingPanel.ShowPanel", &SettingPanel::ShowPanel);
    UiCalls::Register("SettingPanel.ShotPanel", &SettingPanel::ShotPanel);
    UiCalls::Register("SettingPanel.OnClickSound", &SettingPanel::OnClickSound);
    UiCalls::Register("SettingPanel.OnClickMusic", &SettingPanel::OnClickMusic);
    UiCalls::Register("SettingPanel.OnClickHaptic", &SettingPanel::OnClickHaptic);
    UiCalls::Register("SettingPanel.OnClickReducedMotion", &SettingPanel::OnClickReducedMotion);
    UiCalls::Register("SettingPanel.OnClickColourSafe", &SettingPanel::OnClickColourSafe);
    UiCalls::Register("SettingPanel.OnClickLeftHanded", &SettingPanel::OnClickLeftHanded);
    UiCalls::Register("SettingPanel.OnClickTextSize", &SettingPanel::OnClickTextSize);
}

} // namespace bf
