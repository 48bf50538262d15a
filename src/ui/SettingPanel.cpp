#include "ui/SettingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Require.h"
#include "engine/ui/Image.h"
#include "flow/MainUI.h"
#include "ui/Account.h"

#include "services/AudioManager.h"
#include "services/VibrateManager.h"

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

} // namespace bf
