#include "ScreensFixture.h"

#include "engine/audio/AudioSource.h"
#include "services/AudioManager.h"
#include "services/VibrateManager.h"
#include "ui/ComfortSettings.h"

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
    EXPECT_EQ(mSettings->mMusicImage->sprite, mSettings->mSoundOnSprite);
    mSettings->OnClickMusic();
    EXPECT_FALSE(mAudio->mIsMusicOn);
    EXPECT_EQ(mSettings->mMusicImage->sprite, mSettings->mSoundOffSprite) << "the music switch shows its state";
    EXPECT_EQ(mSettings->mSoundImage->sprite, sound) << "and leaves the sound switch's as it was";
    EXPECT_EQ(Account::Text("Audio.MusicOn"), "False");
    EXPECT_EQ(Account::Text("Audio.AudioOn"), "True");
    mSettings->OnClickMusic();
    EXPECT_EQ(mSettings->mMusicImage->sprite, mSettings->mSoundOnSprite);
}

// Off is told from on by more than the glyph: by colour and brightness, in either palette.
TEST_F(SettingPanelTest, AnOffSwitchIsDimAndGreyBesideAnOnOne) {
    auto brightness = [](const glm::vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    mSettings->ShowPanel();
    mSettings->OnClickHaptic();
    for (bool safe : {false, true}) {
        SCOPED_TRACE(safe ? "colour-safe" : "standard");
        ComfortSettings::SetColourSafe(safe);
        mSettings->UpdateSetting();
        const glm::vec4 on = mSettings->mSoundImage->color, off = mSettings->mHapticImage->color;
        EXPECT_GT(brightness(on) - brightness(off), 0.15f);
        EXPECT_GT(glm::length(glm::vec3(on) - glm::vec3(off)), 0.3f) << "and apart in colour";
    }
}

} // namespace
