#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace bf;

namespace {

AudioSystem::Options Quick(bool openDevice = true) {
    AudioSystem::Options options;
    options.openDevice = openDevice;
    options.preloadClips = false;
    return options;
}

AudioClipPtr Beep(float seconds) {
    return std::make_shared<const AudioClip>("beep", std::vector<float>(static_cast<size_t>(seconds * AudioClip::cSampleRate), 0.25f));
}

class AudioTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        engine = std::make_unique<Engine>();
        system = &AudioSystem::Install(*engine, Quick(GetParam()));
        AudioSystem::SetMusicVolume(1.0f);
        AudioSystem::SetSfxVolume(1.0f);
    }
    void TearDown() override {
        engine.reset();
        Log::SetEcho(true);
    }

    std::unique_ptr<Engine> engine;
    AudioSystem* system = nullptr;
};

TEST_P(AudioTest, AClipPlaysForItsLengthOnGameTime) {
    auto* go = GameObject::Create("speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->clip = Beep(0.5f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    if (system->deviceOpen()) {
        EXPECT_EQ(Mix_Playing(-1), 1);
    }
    engine->Run(15);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 14.0f / 60.0f, 1e-4f) << "the first frame after Play reads one frame in";
    engine->Run(20);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    if (system->deviceOpen()) {
        EXPECT_EQ(Mix_Playing(-1), 0) << "the voice is released once the clip is over";
    }
}

TEST_P(AudioTest, StopLoopAndRestart) {
    auto* source = GameObject::Create("music")->AddComponent<AudioSource>();
    source->clip = Beep(0.25f);
    source->loop = true;
    source->group = AudioGroup::Music;
    source->Play();
    engine->Run(40);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.25f);
    source->Play(); // restarts from the beginning
    EXPECT_EQ(source->time(), 0.0f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    if (system->deviceOpen()) {
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "no clip, nothing plays";
}

TEST_P(AudioTest, DeactivatingOrDestroyingStopsAndPlayOnAwakeStarts) {
    auto* go = GameObject::Create("pooled");
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = Beep(2.0f);
    source->playOnAwake = true;
    EXPECT_FALSE(source->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    go->SetActive(true);
    auto* other = GameObject::Create("other")->AddComponent<AudioSource>();
    other->clip = Beep(2.0f);
    other->Play();
    Object::Destroy(go);
    engine->Frame();
    EXPECT_TRUE(other->isPlaying());
    if (system->deviceOpen()) {
        EXPECT_EQ(Mix_Playing(-1), 1) << "only the destroyed source's voice stopped";
    }
}

TEST_P(AudioTest, DistanceAndSideShapeWhatTheListenerHears) {
    auto* ears = GameObject::Create("Main Camera");
    ears->AddComponent<AudioListener>();
    ears->transform().SetPosition({0, 0, -10});
    auto* source = GameObject::Create("blast")->AddComponent<AudioSource>();
    source->volume = 0.8f;
    EXPECT_FLOAT_EQ(source->EffectiveGain(), 0.8f) << "a 2D source ignores distance";
    EXPECT_EQ(source->EffectivePan(), 0.0f);
    source->spatialBlend = 1.0f;
    source->minDistance = 5.0f;
    source->transform().SetPosition({20, 0, -10}); // 20 units to the listener's right
    EXPECT_NEAR(source->EffectiveGain(), 0.8f * 5.0f / 20.0f, 1e-5f);
    EXPECT_NEAR(source->EffectivePan(), 1.0f, 1e-5f);
    source->transform().SetPosition({-3, 0, -10});
    EXPECT_NEAR(source->EffectiveGain(), 0.8f, 1e-5f) << "full volume within the near distance";
    EXPECT_NEAR(source->EffectivePan(), -1.0f, 1e-5f);
    AudioSystem::SetSfxVolume(0.5f);
    EXPECT_NEAR(source->EffectiveGain(), 0.4f, 1e-5f);
    source->group = AudioGroup::Music;
    EXPECT_NEAR(source->EffectiveGain(), 0.8f, 1e-5f);
    Object::Destroy(ears);
    engine->Frame();
    EXPECT_EQ(AudioListener::Current(), nullptr);
    source->transform().SetPosition({0, 0, 10}); // straight ahead of a listener at the origin
    EXPECT_NEAR(source->EffectiveGain(), 0.8f * 0.5f, 1e-5f);
    EXPECT_NEAR(source->EffectivePan(), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(DeviceAndNone, AudioTest, ::testing::Values(true, false),
                         [](const auto& testCase) { return testCase.param ? "DummyDevice" : "NoDevice"; });

TEST(AudioDevice, DummyDriverOpens) {
    Log::SetEcho(false);
    Engine engine;
    auto& system = AudioSystem::Install(engine, Quick());
    EXPECT_TRUE(system.deviceOpen());
    EXPECT_EQ(system.driver(), "dummy");
    EXPECT_EQ(AudioSystem::Instance(), &system);
    Log::SetEcho(true);
}

TEST(AudioDevice, ADriverThatFailsFallsBackToDummy) {
    Log::SetEcho(false);
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before != nullptr ? before : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        Engine engine;
        auto& system = AudioSystem::Install(engine, Quick());
        EXPECT_TRUE(system.deviceOpen());
        EXPECT_EQ(system.driver(), "dummy");
        EXPECT_TRUE(Log::Contains("no sound device"));
        auto* source = GameObject::Create("s")->AddComponent<AudioSource>();
        source->clip = Beep(0.1f);
        source->Play();
        EXPECT_EQ(Mix_Playing(-1), 1);
    }
    if (before != nullptr)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    Log::SetEcho(true);
}

TEST(AudioClipsLibrary, EveryBuiltInClipIsSoundAudio) {
    const std::vector<std::string> expected = {"burst",       "cannon_1",    "cannon_2", "chest_open", "coin",
                                               "explosion_1", "explosion_2", "explosion_3", "failure", "laser",
                                               "music_loop",  "pierce",      "rumble",   "ui_click",  "victory"};
    EXPECT_EQ(AudioClips::Ids(), expected);
    for (const auto& id : expected) {
        SCOPED_TRACE(id);
        AudioClipPtr clip = AudioClips::Get(id);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), id);
        EXPECT_GT(clip->length(), 0.04f);
        float peak = 0.0f;
        double energy = 0.0;
        bool finite = true;
        for (float s : clip->samples()) {
            finite = finite && std::isfinite(s);
            peak = std::max(peak, std::abs(s));
            energy += static_cast<double>(s) * s;
        }
        EXPECT_TRUE(finite);
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.5f) << "loud enough to be heard";
        EXPECT_GT(energy / static_cast<double>(clip->samples().size()), 1e-4);
        EXPECT_EQ(AudioClips::Get(id), clip) << "synthesised once";
    }
    const auto& music = AudioClips::Get("music_loop")->samples();
    EXPECT_GE(AudioClips::Get("music_loop")->length(), 15.0f) << "a loop long enough not to tire";
    EXPECT_LT(std::abs(music.back() - music.front()), 0.05f) << "the loop joins without a click";
    EXPECT_GT(AudioClips::Get("burst")->length(), 1.32f) << "four pops, 0.44 s apart";
}

TEST(AudioClipsLibrary, UnknownIdsAndRegisteredClips) {
    try {
        AudioClips::Get("explosion_9");
        FAIL();
    } catch (const UnknownAudioClipError& e) {
        EXPECT_NE(std::string(e.what()).find("explosion_9"), std::string::npos);
    }
    EXPECT_EQ(AudioClips::Find("explosion_9"), nullptr);
    AudioClips::Register("test_tone", Beep(0.1f));
    EXPECT_EQ(AudioClips::Get("test_tone")->length(), 0.1f);
    auto ids = AudioClips::Ids();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "test_tone"), ids.end());
}

} // namespace
