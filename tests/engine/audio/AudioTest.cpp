#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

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

// Where a sound comes from against a listener whose pan width is 30 degrees: its bearing, not
// its height, decides.
TEST_P(AudioTest, ASoundPansByItsBearingFromTheListener) {
    auto* ears = GameObject::Create("Main Camera")->AddComponent<AudioListener>();
    ears->transform().SetPosition({0, 9, -15});
    ears->panAngle = 30.0f;
    auto* source = GameObject::Create("blast")->AddComponent<AudioSource>();
    source->spatialBlend = 1.0f;
    struct Case {
        const char* name;
        glm::vec3 at;
        float pan;
    };
    const float ahead = 35.0f; // a fort 20 units beyond the cannon
    const float side15 = ahead * std::tan(glm::radians(15.0f));
    const Case cases[] = {
        {"straight ahead", {0, 9, 20}, 0.0f},
        {"15 degrees right", {side15, 9, 20}, 0.5f},
        {"15 degrees left, far below", {-side15, -40, 20}, -0.5f},
        {"15 degrees left, far above", {-side15, 60, 20}, -0.5f},
        {"beyond the pan width", {ahead, 9, 20}, 1.0f},
        {"behind, 15 degrees off the back", {-side15, 9, -50}, -0.5f},
        {"at the listener", {0, 9, -15}, 0.0f},
    };
    for (const Case& c : cases) {
        source->transform().SetPosition(c.at);
        EXPECT_NEAR(source->EffectivePan(), c.pan, 1e-4f) << c.name;
    }
    source->spatialBlend = 0.5f;
    source->transform().SetPosition(cases[1].at);
    EXPECT_NEAR(source->EffectivePan(), 0.25f, 1e-4f) << "a half-3D sound pans half as far";
    // A camera looking down at the fort: what lies on the middle of its view stays in the middle.
    ears->transform().SetRotation(glm::quat(glm::radians(glm::vec3(20, 0, 0))));
    source->spatialBlend = 1.0f;
    source->transform().SetPosition({0, 0, 20});
    EXPECT_NEAR(source->EffectivePan(), 0.0f, 1e-4f);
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

// Two recipes that each wait for the other to start: LoadAll finishes only when it runs them
// side by side (one after the other, the first would give up waiting and come out empty).
TEST(AudioClipsLibrary, LoadAllSynthesisesRecipesSideBySideAndOnce) {
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    std::atomic<int> runs{0};
    auto meeting = [&] {
        ++runs;
        std::unique_lock lock(mutex);
        ++started;
        changed.notify_all();
        bool met = changed.wait_for(lock, std::chrono::seconds(30), [&] { return started >= 2; });
        return std::vector<float>(met ? 441u : 0u, 0.5f);
    };
    AudioClips::RegisterRecipe("meet_a", meeting);
    AudioClips::RegisterRecipe("meet_b", meeting);
    AudioClips::RegisterRecipe("meet_a", [] { return std::vector<float>(1, 0.0f); }); // a known id keeps its sound
    auto ids = AudioClips::Ids();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "meet_a"), ids.end()) << "listed before it is made";

    AudioClips::LoadAll();
    EXPECT_EQ(runs.load(), 2);
    for (const char* id : {"meet_a", "meet_b"}) {
        AudioClipPtr clip = AudioClips::Get(id);
        EXPECT_EQ(clip->name(), id);
        EXPECT_EQ(clip->samples().size(), 441u) << id << " was made alone";
        EXPECT_EQ(AudioClips::Get(id), clip) << "synthesised once";
    }
    AudioClips::LoadAll();
    EXPECT_EQ(runs.load(), 2);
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
