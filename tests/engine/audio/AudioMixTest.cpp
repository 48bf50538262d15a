#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Limiter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

using namespace bf;

namespace {

// An environment variable set for the test's length.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : mName(name) {
        if (const char* before = std::getenv(name))
            mBefore = before, mHad = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (mHad)
            setenv(mName, mBefore.c_str(), 1);
        else
            unsetenv(mName);
    }

private:
    const char* mName;
    std::string mBefore;
    bool mHad = false;
};

AudioClipPtr Tone(float hz, float amplitude, float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * AudioClip::cSampleRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / AudioClip::cSampleRate);
    return std::make_shared<const AudioClip>("tone", std::move(samples));
}

std::vector<float> ReadFloats(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

} // namespace

// The mix as the player hears it, recorded through SDL's disk driver: three loud voices at once
// add up far beyond full scale, and one of them sounds from the listener's right.
TEST(AudioMix, LoudVoicesTogetherAreLimitedAndASoundOnTheRightIsLouderThere) {
    Log::SetEcho(false);
    const std::filesystem::path file = test::TestSandbox::Current().dataFolder() / "mix.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
    const float seconds = 0.6f;
    {
        Engine engine;
        AudioSystem::Options options;
        options.preloadClips = false;
        AudioSystem& system = AudioSystem::Install(engine, options);
        ASSERT_EQ(system.driver(), "disk");
        auto* ears = GameObject::Create("Main Camera")->AddComponent<AudioListener>();
        ears->panAngle = 30.0f;
        auto play = [](const glm::vec3& at, const AudioClipPtr& clip) {
            auto* source = GameObject::Create("voice")->AddComponent<AudioSource>();
            source->spatialBlend = 1.0f;
            source->minDistance = 100.0f; // no fall with distance: only the side changes
            source->transform().SetPosition(at);
            source->Play(clip);
        };
        play({0, 0, 20}, Tone(110.0f, 0.95f, seconds));
        play({0, 0, 20}, Tone(165.0f, 0.95f, seconds));
        play({20 * std::tan(glm::radians(20.0f)), 0, 20}, Tone(220.0f, 0.95f, seconds)); // 20° right
        // The disk driver writes on its own thread as the sound plays: wait until the whole
        // clip has gone out (a stalled driver fails the test instead of hanging it).
        const auto needed = static_cast<std::uintmax_t>((seconds + 0.3f) * 44100.0f * 2.0f * sizeof(float));
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((!std::filesystem::exists(file) || std::filesystem::file_size(file) < needed) &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_GE(std::filesystem::file_size(file), needed) << "the disk driver wrote too little";
    }
    std::vector<float> mix = ReadFloats(file);
    float peak = 0.0f, left = 0.0f, right = 0.0f;
    size_t pinned = 0, loud = 0;
    for (size_t i = 0; i + 1 < mix.size(); i += 2) {
        peak = std::max({peak, std::abs(mix[i]), std::abs(mix[i + 1])});
        left += std::abs(mix[i]);
        right += std::abs(mix[i + 1]);
        loud += std::abs(mix[i]) > 0.05f ? 1 : 0;
        pinned += std::abs(mix[i]) >= Limiter::cCeiling * 0.9999f ? 1 : 0;
    }
    EXPECT_GT(loud, 20000u) << "the voices were heard";
    EXPECT_LE(peak, Limiter::cCeiling) << "nothing over -1 dBFS";
    EXPECT_GT(peak, 0.8f * Limiter::cCeiling);
    EXPECT_LT(pinned, loud / 100) << "the sum was lowered, not clipped flat";
    EXPECT_GT(right, 1.1f * left) << "the voice 20 degrees right sounds louder on the right";
    Log::SetEcho(true);
}
