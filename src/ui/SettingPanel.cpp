#include "ui/SettingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Require.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "flow/MainUI.h"
#include "ui/Account.h"

#include "services/AudioManager.h"
#include "services/VibrateManager.h"
#include "ui/UiCalls.h"

namespace bf {

void SettingPanel::OnEnable() { UpdateSetting(); }

void SettingPanel::UpdateSetting() {
    if (AudioManager::mInstance == nullptr)
        return;
    mSoundImage->sprite = AudioManager::mInstance->mIsAudioOn ? mSoundOnSprite : mSoundOffSprite;
    mHapticImage->sprite = Require(VibrateManager::mInstance, "VibrateManager").mIsVibrateOn ? mSoundOnSprite : mSoundOffSprite;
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

void SettingPanel::RegisterType() {
    TypeRegistry::Register<SettingPanel>("SettingPanel")
        .Field("mSoundOnSprite", &SettingPanel::mSoundOnSprite)
        .Field("mSoundOffSprite", &SettingPanel::mSoundOffSprite)
        .Field("mSoundImage", &SettingPanel::mSoundImage)
        .Field("mHapticImage", &SettingPanel::mHapticImage);
    UiCalls::Register("SettingPanel.ShowPanel", &SettingPanel::ShowPanel);
    UiCalls::Register("SettingPanel.ShotPanel", &SettingPanel::ShotPanel);
    UiCalls::Register("SettingPanel.OnClickSound", &SettingPanel::OnClickSound);
    UiCalls::Register("SettingPanel.OnClickMusic", &SettingPanel::OnClickMusic);
    UiCalls::Register("SettingPanel.OnClickHaptic", &SettingPanel::OnClickHaptic);
}

} // namespace bf
