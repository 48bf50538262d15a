/*
 * Checks the audio manager's two saved switches and its pool of sound objects. The switches are
 * written to Audio.dat as soon as they change and read again after a restart, falling back to a
 * backup or to defaults when the file is missing or unreadable. The pool lends out an object for a
 * given time, takes it back afterwards and grows when none is free. Tests run at least one frame
 * after building the manager, because that is when it reads or creates its settings.
 */
#include "services/ServicesFixture.h"

#include "engine/audio/AudioClip.h"

#include <fstream>

using namespace bf;

namespace {

class AudioManagerTest : public test::ServicesFixture {
protected:
    static AudioClipPtr Clip(float seconds) {
        // A constant, non-zero level is enough, since the tests look at playing state and time and
        // not at the sound itself.
        return std::make_shared<AudioClip>("test", std::vector<float>(static_cast<size_t>(seconds * AudioClip::cSampleRate), 0.1f));
    }
    std::filesystem::path AudioFile() const { return DataManager::SaveFolder() / "Audio.dat"; }
};

TEST_F(AudioManagerTest, FirstStartCreatesBothSwitchesOnAndTheySurviveARestart) {
    BuildManagers();
    AudioManager* audio = BuildAudio();
    // Building the manager must not write the file yet, which ties its creation to the first frame
    // below.
    ASSERT_FALSE(std::filesystem::exists(AudioFile()));
    mEngine->Frame();
    EXPECT_TRUE(std::filesystem::exists(AudioFile()));
    EXPECT_EQ(Value("Audio.AudioOn"), "True");
    EXPECT_EQ(Value("Audio.MusicOn"), "True");
    EXPECT_TRUE(audio->mIsAudioOn);
    EXPECT_TRUE(audio->mIsMusicOn);

    audio->Musicclip = Clip(10.0f);
    audio->PlayBGM(audio->Musicclip);
    Frames(30);
    audio->SetMusicOn(false);
    EXPECT_FALSE(audio->mBGMAudio->isPlaying()); // stopped at once
    EXPECT_EQ(Value("Audio.MusicOn"), "False");
    EXPECT_EQ(Value("Audio.AudioOn"), "True");

    Restart();
    audio = BuildAudio();
    mEngine->Frame();
    EXPECT_FALSE(audio->mIsMusicOn);
    EXPECT_TRUE(audio->mIsAudioOn);
    audio->SetAudioOn(false);
    // No frame runs between the switch and the restart, so the setting survives only if SetAudioOn
    // saves at once.
    Restart();
    audio = BuildAudio();
    audio->Musicclip = Clip(10.0f);
    mEngine->Frame();
    EXPECT_FALSE(audio->mIsAudioOn);
    audio->SetMusicOn(true); // restarts the track from its beginning
    EXPECT_TRUE(audio->mBGMAudio->isPlaying());
    EXPECT_EQ(audio->mBGMAudio->time(), 0.0f);
    EXPECT_EQ(audio->mBGMAudio->clip, audio->Musicclip);
}

TEST_F(AudioManagerTest, PoolGrowsWhenEveryObjectIsBusyAndReusesFreedOnes) {
    BuildManagers();
    AudioManager* audio = BuildAudio(1);
    mEngine->Frame();
    AudioClipPtr clip = Clip(0.5f);
    audio->PlayAudio(clip, {1.0f, 2.0f, 3.0f}, 5.0f);
    audio->PlayAudio(clip, {4.0f, 5.0f, 6.0f}, 5.0f); // same frame: the pool grows
    ASSERT_EQ(audio->mAudioList.size(), 2u);
    AudioObject& grown = *audio->mAudioList[1];
    EXPECT_TRUE(grown.mIsInUse);
    EXPECT_TRUE(grown.gameObject().activeSelf());
    // A grown object has to match the first in parent and source settings; otherwise sounds would
    // behave differently once the pool is larger.
    EXPECT_EQ(grown.transform().parent(), &audio->transform());
    EXPECT_EQ(grown.transform().position(), glm::vec3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(grown.mAudioSource->spatialBlend, 1.0f); // copied from the first object
    EXPECT_TRUE(grown.mAudioSource->isPlaying());

    // 302 frames are the booked 5 seconds and two frames to spare for handing the objects back.
    Frames(5 * 60 + 2);
    for (const auto& object : audio->mAudioList) {
        EXPECT_FALSE(object->mIsInUse);
        EXPECT_FALSE(object->gameObject().activeSelf());
    }
    audio->PlayAudio(clip, {}, 5.0f);
    audio->PlayAudio(clip, {}, 5.0f);
    EXPECT_EQ(audio->mAudioList.size(), 2u); // never shrinks, grows only when all are busy
    audio->PlayAudio(clip, {}, 5.0f);
    EXPECT_EQ(audio->mAudioList.size(), 3u);
}

TEST_F(AudioManagerTest, SoundLongerThanItsTimeIsCutOff) {
    BuildManagers();
    AudioManager* audio = BuildAudio(1);
    mEngine->Frame();
    audio->PlayAudio(Clip(3.0f), {}, 1.0f);
    AudioObject& object = *audio->mAudioList[0];
    // 50 frames are about 0.83 s, inside the allowed second; the 15 after them bring it to about
    // 1.08 s, long before the 3 s clip would end by itself.
    Frames(50);
    EXPECT_TRUE(object.mAudioSource->isPlaying());
    Frames(15);
    EXPECT_FALSE(object.mIsInUse);
    EXPECT_FALSE(object.mAudioSource->isPlaying());
    EXPECT_FALSE(object.gameObject().activeSelf());
}

TEST_F(AudioManagerTest, SoundSwitchedOffLeavesThePoolAlone) {
    BuildManagers();
    AudioManager* audio = BuildAudio(1);
    mEngine->Frame();
    audio->SetAudioOn(false);
    audio->PlayAudio(Clip(1.0f), {}, 5.0f);
    // With a pool of one, a second sound would make it grow if the switch were checked only after
    // an object had been taken.
    audio->PlayAudio(Clip(1.0f), {}, 5.0f);
    EXPECT_EQ(audio->mAudioList.size(), 1u);
    EXPECT_FALSE(audio->mAudioList[0]->mIsInUse);
}

TEST_F(AudioManagerTest, UnreadableSettingsFileIsReplacedNotFatal) {
    std::filesystem::create_directories(DataManager::SaveFolder());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // manager reads the file.
    std::ofstream(AudioFile()) << "not a save file";
    BuildManagers();
    AudioManager* audio = BuildAudio();
    mEngine->Frame();
    EXPECT_TRUE(audio->mIsAudioOn);
    EXPECT_EQ(Value("Audio.MusicOn"), "True");
    EXPECT_TRUE(Log::Contains("Audio.dat could not be read")) << LogText();
    // Three files mean that the unreadable one was moved aside and kept, not overwritten.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DataManager::SaveFolder()), {}), 3) << "Audio.dat, the moved file, Account.dat";
}

TEST_F(AudioManagerTest, AMissingSettingsFileComesBackFromItsBackup) {
    BuildManagers();
    AudioManager* audio = BuildAudio();
    mEngine->Frame();
    audio->SetMusicOn(false);
    // After this save Audio.dat has both switches off, while the backup has only the music off.
    audio->SetAudioOn(false); // the second save keeps the first as Audio.dat.bak
    std::filesystem::remove(AudioFile());

    Restart();
    audio = BuildAudio();
    mEngine->Frame();
    // The default is on, so a switch that is off can only have come from the backup. The sound
    // switch is not checked because the backup still has it on, the same as the default.
    EXPECT_FALSE(audio->mIsMusicOn) << LogText();
    EXPECT_EQ(Value("Audio.MusicOn"), "False");
}

} // namespace
