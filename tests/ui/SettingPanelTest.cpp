#include "ScreensFixture.h"

#include "engine/audio/AudioSource.h"
#include "services/AudioManager.h"
#include "services/VibrateManager.h"

using namespace bf;

namespace {

class SettingPanelTest : public test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        BuildMainUI(false);
        mEngine->BeginBuild();
        GameObject* services = GameObject::Create("Services");
        mBgm = services->AddComponent<AudioSource>();
        mAudio = services->AddComponent<AudioManager>();
        mAudio->mBGMAudio = mBgm;
        mHaptics = services->AddComponent<VibrateManager>();
        mEngine->EndBuild();
        Frames(1);
    }
    AudioSource* mBgm = nullptr;
    AudioManager* mAudio = nullptr;
    VibrateManager* mHaptics = nullptr;
};

TEST_F(SettingPanelTest, SwitchImagesFollowTheirSwitches) {
    mSettings->ShowPanel();
    EXPECT_EQ(mSettings->mSoundImage->sprite, mSettings->mSoundOnSprite);
    EXPECT_EQ(mSettings->mHapticImage->sprite, mSettings->mSoundOnSprite);
    EXPECT_FALSE(mUi->mStopCd) << "opening the settings asks for an interstitial";

    mSettings->OnClickSound();
    EXPECT_FALSE(mAudio->mIsAudioOn);
    EXPECT_EQ(mSettings->mSoundImage->sprite, mSettings->mSoundOffSprite);
    mSettings->OnClickSound();
    EXPECT_TRUE(mAudio->mIsAudioOn);
    EXPECT_EQ(mSettings->mSoundImage->sprite, mSettings->mSoundOnSprite);

    mSettings->OnClickHaptic();
    EXPECT_FALSE(mHaptics->mIsVibrateOn);
    EXPECT_EQ(mSettings->mHapticImage->sprite, mSettings->mSoundOffSprite);

    SpriteId sound = mSettings->mSoundImage->sprite;
    mSettings->OnClickMusic();
    EXPECT_FALSE(mAudio->mIsMusicOn);
    EXPECT_EQ(mSettings->mSoundImage->sprite, sound) << "the music switch has no image";
    EXPECT_EQ(Account::Text("Audio.MusicOn"), "False");
    EXPECT_EQ(Account::Text("Audio.AudioOn"), "True");
}

} // namespace
