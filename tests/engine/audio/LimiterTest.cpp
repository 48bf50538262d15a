#include "engine/audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

using namespace bf;

namespace {

constexpr int cRate = 44100;

// Stereo frames of `seconds`, the left channel `left(t)` and the right one `right(t)`.
std::vector<float> Stereo(float seconds, const std::function<float(int)>& left, const std::function<float(int)>& right) {
    int frames = static_cast<int>(seconds * cRate);
    std::vector<float> out;
    out.reserve(static_cast<size_t>(frames) * 2);
    for (int frame = 0; frame < frames; ++frame) {
        out.push_back(left(frame));
        out.push_back(right(frame));
    }
    return out;
}

float Sine(int t, float hz, float amplitude) {
    return amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(t) / cRate);
}

// Through the limiter in uneven blocks, as an audio callback would hand them over.
std::vector<float> Limit(std::vector<float> samples) {
    Limiter limiter(2, cRate);
    size_t frames = samples.size() / 2;
    for (size_t at = 0; at < frames;) {
        size_t block = std::min<size_t>(at % 3 == 0 ? 1024 : 333, frames - at);
        limiter.Process(samples.data() + at * 2, block);
        at += block;
    }
    return samples;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

struct LoudCase {
    std::string name;
    std::vector<float> input;
};

void PrintTo(const LoudCase& c, std::ostream* out) { *out << c.name; }

std::vector<LoudCase> LoudCases() {
    return {LoudCase{"FullScaleSine", Stereo(1.0f, [](int t) { return Sine(t, 220.0f, 1.0f); }, [](int t) { return Sine(t, 220.0f, 1.0f); })},
            LoudCase{"TwoLoudVoicesAddedUp",
                     Stereo(1.0f, [](int t) { return Sine(t, 110.0f, 0.95f) + Sine(t, 165.0f, 0.9f); },
                            [](int t) { return Sine(t, 110.0f, 0.95f) + Sine(t, 330.0f, 0.9f); })},
            LoudCase{"OneChannelOnly", Stereo(1.0f, [](int t) { return Sine(t, 90.0f, 2.5f); }, [](int) { return 0.0f; })},
            LoudCase{"ABlastAfterSilence",
                     Stereo(1.0f, [](int t) { return t < cRate / 2 ? 0.0f : Sine(t, 60.0f, 3.0f) * std::exp(-(t - cRate / 2) / 8000.0f); },
                            [](int t) { return t < cRate / 2 ? 0.0f : Sine(t, 61.0f, 2.8f) * std::exp(-(t - cRate / 2) / 8000.0f); })},
            LoudCase{"ALoneClick", Stereo(0.2f, [](int t) { return t == 3000 ? 4.0f : 0.0f; }, [](int t) { return t == 3000 ? -4.0f : 0.0f; })}};
}

class LimiterLoudTest : public ::testing::TestWithParam<LoudCase> {};

} // namespace

TEST(Limiter, AQuietMixComesOutUnchangedOnlyLater) {
    std::vector<float> in = Stereo(0.5f, [](int t) { return Sine(t, 440.0f, 0.8f); }, [](int t) { return Sine(t, 660.0f, -0.5f); });
    std::vector<float> out = Limit(in);
    const size_t delay = static_cast<size_t>(Limiter::cLookAheadFrames) * 2;
    for (size_t i = 0; i < delay; ++i)
        ASSERT_EQ(out[i], 0.0f);
    for (size_t i = delay; i < out.size(); ++i)
        ASSERT_EQ(out[i], in[i - delay]) << "sample " << i;
}

TEST_P(LimiterLoudTest, NothingPassesTheCeilingAndPeaksAreLoweredNotFlattened) {
    const std::vector<float>& in = GetParam().input;
    std::vector<float> out = Limit(in);
    EXPECT_LE(Peak(out), Limiter::cCeiling);
    EXPECT_GE(Peak(out), 0.97f * Limiter::cCeiling) << "a limiter lowers a peak to the ceiling, no further";
    // A clipper would pin every sample over the ceiling to it; a gain that glides leaves only
    // the crests there.
    auto pinned = [](const std::vector<float>& samples) {
        return std::count_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) >= Limiter::cCeiling * 0.999f; });
    };
    std::vector<float> clipped = in;
    for (float& s : clipped)
        s = std::clamp(s, -Limiter::cCeiling, Limiter::cCeiling);
    EXPECT_TRUE(pinned(out) <= 2 || pinned(out) * 10 < pinned(clipped)) << pinned(out) << " samples at the ceiling, " << pinned(clipped)
                                                                         << " when clipped";
}

INSTANTIATE_TEST_SUITE_P(Mixes, LimiterLoudTest, ::testing::ValuesIn(LoudCases()), [](const auto& test) { return test.param.name; });

TEST(Limiter, TheGainComesBackAfterABlast) {
    Limiter limiter(2, cRate);
    std::vector<float> loud = Stereo(0.2f, [](int t) { return Sine(t, 80.0f, 2.0f); }, [](int t) { return Sine(t, 80.0f, 2.0f); });
    limiter.Process(loud.data(), loud.size() / 2);
    EXPECT_LT(limiter.gain(), 0.5f);
    std::vector<float> quiet = Stereo(1.0f, [](int t) { return Sine(t, 80.0f, 0.3f); }, [](int t) { return Sine(t, 80.0f, 0.3f); });
    limiter.Process(quiet.data(), quiet.size() / 2);
    EXPECT_GT(limiter.gain(), 0.99f) << "released within a second";
}
