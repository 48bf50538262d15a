/*
 * Checks the spacing, follow-ups and on/off switch of the vibration effects by collecting rumble
 * pulses in a list. Time moves only when a test steps frames, by the headless delta set
 * beforehand, so cool-downs can be hit exactly. A typical test moves past the first cool-downs,
 * clears the list, requests effects and counts the pulses.
 */
#include "services/ServicesFixture.h"

#include "engine/core/Time.h"
#include "services/HapticTypes.h"
#include "services/VibrateManager.h"

#include <set>
#include <tuple>
#include <vector>

using namespace bf;

namespace {

class VibrateManagerTest : public test::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Rumble::SetSink([this](const RumblePulse& pulse) { mPulses.push_back(pulse); });
    }
    // The data managers come first because the vibration switch is stored in the account. The
    // delta stays at 0.1 s per frame for the caller.
    VibrateManager* BuildHaptics() {
        BuildManagers();
        auto* haptics = GameObject::Create("Haptics")->AddComponent<VibrateManager>();
        mEngine->SetHeadlessDelta(0.1f);
        Frames(10); // one second in: past the first cool-downs
        return haptics;
    }
    std::vector<RumblePulse> mPulses;
};

TEST_F(VibrateManagerTest, LightEffectsAreSpacedByTheirCoolDown) {
    struct Case {
        float delta;     // seconds per frame
        int framesApart;
        int effects;
    };
    // Gaps of 1 × 0.1 s and 6 / 60 = 0.1 s drop the second effect, while 2 × 0.1 s and 12 / 60 =
    // 0.2 s let it through. Both frame rates agree, so the cool-down counts time and not frames.
    for (Case c : {Case{0.1f, 1, 1}, Case{0.1f, 2, 2}, Case{0.1f, 5, 2}, Case{1.0f / 60.0f, 6, 1}, Case{1.0f / 60.0f, 12, 2}}) {
        SCOPED_TRACE(testing::Message() << c.framesApart << " frames of " << c.delta << " s");
        VibrateManager* haptics = BuildHaptics();
        mEngine->SetHeadlessDelta(c.delta);
        Frames(3);
        mPulses.clear();
        haptics->VibrateLight();
        Frames(c.framesApart);
        haptics->VibrateLight();
        EXPECT_EQ(static_cast<int>(mPulses.size()), c.effects);
        Restart();
    }
}

// The requests at 0.1 s are both dropped. A medium effect plays at 1.1 s, is refused 0.4 s later
// while a light one passes, and plays again after 0.5 s.
TEST_F(VibrateManagerTest, EarlyRequestsAreDroppedAndMediumHasItsOwnCoolDown) {
    BuildManagers();
    auto* haptics = GameObject::Create("Haptics")->AddComponent<VibrateManager>();
    mEngine->SetHeadlessDelta(0.1f);
    Frames(1);
    haptics->VibrateLight(); // the last-effect times start at 0
    haptics->VibrateMedium();
    EXPECT_TRUE(mPulses.empty());
    Frames(10);
    haptics->VibrateMedium();
    Frames(4);
    haptics->VibrateMedium();
    haptics->VibrateLight(); // a light effect is not held back by the medium one
    EXPECT_EQ(mPulses.size(), 2u);
    Frames(1);
    haptics->VibrateMedium();
    EXPECT_EQ(mPulses.size(), 3u);
}

TEST_F(VibrateManagerTest, EveryHeavyImpactGetsItsFollowUpUnlessSwitchedOffMeanwhile) {
    VibrateManager* haptics = BuildHaptics();
    std::vector<RumblePulse> kinds;
    // Playing the two kinds directly records their pulses as references. A heavy effect is then
    // recognised as a medium pulse at once and a heavy pulse later, told apart by duration.
    for (HapticTypes t : {HapticTypes::MediumImpact, HapticTypes::HeavyImpact}) {
        Haptics::Play(t);
        kinds.push_back(mPulses.back());
    }
    mPulses.clear();
    auto count = [this](const RumblePulse& kind) {
        return std::count_if(mPulses.begin(), mPulses.end(), [&](const RumblePulse& p) { return p.durationMs == kind.durationMs; });
    };
    // Requests 0.1 s apart all play, and no follow-up has come by 0.3 s. Each request keeps its
    // own pending follow-up, so three arrive in the next five frames.
    for (int i = 0; i < 3; ++i) {
        haptics->VibrateHeavy();
        Frames(1);
    }
    EXPECT_EQ(count(kinds[0]), 3);
    EXPECT_EQ(count(kinds[1]), 0);
    Frames(5);
    EXPECT_EQ(count(kinds[1]), 3);

    mPulses.clear();
    haptics->VibrateHeavy();
    Frames(2);
    // The switch goes off 0.2 s after the impact, before the follow-up is due, and cancels it. The
    // later requests add nothing, so the one pulse left is the first impact.
    haptics->SetVibrateOn(false);
    Frames(10);
    EXPECT_EQ(count(kinds[0]), 1);
    EXPECT_EQ(count(kinds[1]), 0);
    haptics->VibrateHeavy3();
    haptics->VibrateLight();
    EXPECT_EQ(mPulses.size(), 1u);
}

TEST_F(VibrateManagerTest, SwitchSurvivesARestart) {
    VibrateManager* haptics = BuildHaptics();
    EXPECT_TRUE(haptics->mIsVibrateOn);
    haptics->SetVibrateOn(false);
    EXPECT_EQ(Value("Account.VibrateOn"), "False");
    // Restart replaces the engine and rebuilds the data managers, so only the vibration manager
    // has to be created again, and its state can come only from the saved account.
    Restart();
    haptics = GameObject::Create("Haptics")->AddComponent<VibrateManager>();
    mEngine->Frame();
    EXPECT_FALSE(haptics->mIsVibrateOn);
}

TEST_F(VibrateManagerTest, TheFourEffectsFeelDifferent) {
    // Equal entries collapse in the set, so a size of four means that each pair differs in at
    // least one of the two frequencies or the duration.
    std::set<std::tuple<float, float, uint32_t>> seen;
    for (HapticTypes t : {HapticTypes::LightImpact, HapticTypes::MediumImpact, HapticTypes::HeavyImpact, HapticTypes::Warning}) {
        Haptics::Play(t);
        seen.insert({mPulses.back().lowFrequency, mPulses.back().highFrequency, mPulses.back().durationMs});
    }
    EXPECT_EQ(seen.size(), 4u);
}

} // namespace
