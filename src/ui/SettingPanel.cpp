#include "ui/SettingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "flow/MainUI.h"
#include "ui/Account.h"

#if __has_include("services/AudioManager.h") && __has_include("services/VibrateManager.h")
#include "services/AudioManager.h"
#include "services/VibrateManager.h"
#define BF_LINK_SWITCHES 1
#endif

namespace bf {

void SettingPanel::OnEnable() { UpdateSetting(); }

void SettingPanel::UpdateSetting() {
#ifdef BF_LINK_SWITCHES
    if (AudioManager::mInstance == nullptr)
        return;
    mSoundImage->sprite = AudioManager::mInstance->mIsAudioOn ? mSoundOnSprite : mSoundOffSprite;
    mHapticImage->sprite = Live(VibrateManager::mInstance, "VibrateManager").mIsVibrateOn ? mSoundOnSprite : mSoundOffSprite;
#endif
}

void SettingPanel::ShowPanel() {
    gameObject().SetActive(true);
    Live(MainUI::mInstance, "MainUI").ShowInterstitials(false);
}

void SettingPanel::ShotPanel() { gameObject().SetActive(false); }

void SettingPanel::OnClickSound() {
#ifdef BF_LINK_SWITCHES
    AudioManager& audio = Live(AudioManager::mInstance, "AudioManager");
    audio.SetAudioOn(!audio.mIsAudioOn);
#endif
    UpdateSetting();
}

void SettingPanel::OnClickMusic() {
#ifdef BF_LINK_SWITCHES
    AudioManager& audio = Live(AudioManager::mInstance, "AudioManager");
    audio.SetMusicOn(!audio.mIsMusicOn);
#endif
    UpdateSetting();
}

void SettingPanel::OnClickHaptic() {
#ifdef BF_LINK_SWITCHES
    VibrateManager& haptics = Live(VibrateManager::mInstance, "VibrateManager");
    haptics.SetVibrateOn(!haptics.mIsVibrateOn);
#endif
    UpdateSetting();
}

} // namespace bf
