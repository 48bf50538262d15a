/*
 * Checks tweens in two ways: through whole engine frames of a sixtieth of a second, and through
 * direct Step calls with a chosen time. The fixture installs the tween system on a fresh engine,
 * and FloatTween animates a local float of the test through a getter and a setter. These and the
 * callbacks hold references to locals, which must outlive the steps that use them. The last test
 * does without the fixture because it needs an engine that lacks the system.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <functional>

using namespace bf;

namespace {

// Runs an action in its Update once, in a chosen frame.
class Starter : public Behaviour {
public:
    std::function<void()> action;
    void Update() override {
        if (action) {
            // Taken out and cleared before the call: a moved-from std::function has no guaranteed
            // state, and an action that throws must not run again in the next frame.
            auto a = std::move(action);
            action = nullptr;
            a();
        }
    }
};

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Some tests provoke errors on purpose, so the log stays quiet. The history is cleared so
        // that Log::Contains finds only what this test logged.
        Log::SetEcho(false);
        Log::ClearHistory();
        engine = std::make_unique<Engine>();
        TweenSystem::Install(*engine);
    }
    void TearDown() override {
        // The engine goes first, so anything logged while it shuts down is not echoed either.
        engine.reset();
        Log::SetEcho(true);
    }

    // Runs `action` in the Update of the next frame.
    void InUpdate(std::function<void()> action) {
        auto* go = GameObject::Create("starter");
        go->AddComponent<Starter>()->action = std::move(action);
        engine->Frame(); // Start runs before Update in the same frame
    }

    // The getter is read when the tween begins to move, not here, so value may still change until
    // then. The handle is returned for chaining an id, delay, ease or callback.
    TweenHandle FloatTween(float& value, float end, float seconds) {
        return Tween::To([&value] { return value; }, [&value](float v) { value = v; }, end, seconds);
    }

    std::unique_ptr<Engine> engine;
};

TEST_F(TweenTest, OneSecondAtSixtyFramesEndsInItsSixtiethStep) {
    float value = 2.0f;
    int completedInFrame = 0;
    InUpdate([&] {
        FloatTween(value, 12.0f, 1.0f).SetId("fill").OnComplete([&] { completedInFrame = engine->frameCount(); });
    });
    const int startFrame = engine->frameCount();
    EXPECT_GT(value, 2.0f) << "the tween advances in the step of the frame that started it";
    // One step in, OutQuad gives 1 - (59/60)^2, about 0.033, so the value is about 2.33.
    EXPECT_NEAR(value, 2.0f + 10.0f * Evaluate(Ease::OutQuad, 1.0f / 60.0f), 1e-4f);
    // The frame inside InUpdate was step 1, so these 58 bring the count to 59, one short of the
    // full second.
    for (int i = 0; i < 58; ++i)
        engine->Frame();
    EXPECT_LT(value, 12.0f);
    EXPECT_TRUE(Tween::IsTweening("fill"));
    EXPECT_EQ(completedInFrame, 0);
    engine->Frame();
    // Compared exactly: the last step must land on the end value itself, whatever rounding error
    // sixty additions of 1/60 bring.
    EXPECT_EQ(value, 12.0f) << "ends exactly at the end value";
    EXPECT_EQ(completedInFrame, startFrame + 59);
    EXPECT_FALSE(Tween::IsTweening("fill"));
    engine->Frame();
    EXPECT_EQ(completedInFrame, startFrame + 59) << "calls back once";
}

TEST_F(TweenTest, DefaultEaseIsOutQuadFromTheValueAtStart) {
    float value = 0.0f;
    FloatTween(value, 1.0f, 1.0f);
    value = 0.5f; // changed before the tween's first step: that is its start
    TweenSystem::Instance().Step(0.5f);
    // The start is 0.5 and half the time gives an eased 0.75, so the value is 0.5 + 0.5 * 0.75 =
    // 0.875.
    EXPECT_NEAR(value, 0.5f + 0.5f * 0.75f, 1e-5f);
    EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::Linear, 0.25f), 0.25f, 1e-6f);
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartValueLate) {
    float value = 0.0f;
    FloatTween(value, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    TweenSystem::Instance().Step(0.25f);
    EXPECT_EQ(value, 0.0f);
    value = 4.0f;
    TweenSystem::Instance().Step(0.25f); // delay over, start value read: 4
    TweenSystem::Instance().Step(0.5f);
    // The two quarter steps use up the delay, and the half second after it covers half the way
    // from 4 to 10. A start read at creation would have given 5.
    EXPECT_NEAR(value, 7.0f, 1e-5f);
}

TEST_F(TweenTest, KillById) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    bool aCompleted = false, bCompleted = false;
    FloatTween(a, 1.0f, 1.0f).SetId("loading_percent_target").OnComplete([&] { aCompleted = true; });
    FloatTween(b, 5.0f, 1.0f).SetId("loading_percent_target").OnComplete([&] { bCompleted = true; });
    FloatTween(c, 1.0f, 1.0f).SetId("other");
    TweenSystem::Instance().Step(0.1f);
    float aBefore = a;
    // Kill returns how many tweens it stopped; both share the id.
    EXPECT_EQ(Tween::Kill("loading_percent_target"), 2);
    EXPECT_FALSE(Tween::IsTweening("loading_percent_target"));
    EXPECT_TRUE(Tween::IsTweening("other"));
    TweenSystem::Instance().Step(0.5f);
    EXPECT_EQ(a, aBefore) << "a killed tween no longer writes";
    EXPECT_FALSE(aCompleted || bCompleted) << "killing without completing calls nothing back";
    EXPECT_EQ(Tween::Kill("nothing"), 0);

    bool cCompleted = false;
    // The tween "other" still writes c, so the checks below must come before any further step.
    FloatTween(c, 3.0f, 1.0f).SetId("done").OnComplete([&] { cCompleted = true; });
    // Completing happens inside Kill: the end value is written and the callback run without
    // another step.
    EXPECT_EQ(Tween::Kill("done", true), 1);
    EXPECT_EQ(c, 3.0f) << "kill with complete jumps to the end";
    EXPECT_TRUE(cCompleted);
}

TEST_F(TweenTest, MoveReachesTheWorldPositionUnderAMovedParent) {
    auto* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    auto* child = GameObject::Create("coin");
    child->transform().SetParent(&parent->transform());
    child->transform().SetPosition({10, 1, 0});
    bool arrived = false;
    // The target is a world position. Taken as local to the parent at x = 10, it would end at x =
    // 20.
    Tween::Move(child->transform(), {10, 11, 0}, 1.0f).OnComplete([&] { arrived = true; });
    // Half of the second; the remaining 30 frames finish it.
    engine->Run(30);
    EXPECT_GT(child->transform().position().y, 1.0f);
    EXPECT_LT(child->transform().position().y, 11.0f);
    EXPECT_FALSE(arrived);
    engine->Run(30);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(child->transform().position(), glm::vec3(10, 11, 0));
}

TEST_F(TweenTest, TweenOnADestroyedObjectStopsSilently) {
    auto* go = GameObject::Create("panel");
    bool completed = false;
    Tween::Move(go->transform(), {0, 5, 0}, 1.0f).SetId("move").OnComplete([&] { completed = true; });
    float value = 0.0f;
    // SetTarget ties this tween to the object, as its lambdas know nothing of it. The Move tween
    // needs no such call.
    FloatTween(value, 1.0f, 1.0f).SetTarget(go).SetId("fill");
    engine->Run(10);
    Object::Destroy(go);
    engine->Run(60);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(Tween::IsTweening("move"));
    EXPECT_FALSE(Tween::IsTweening("fill"));
    // Asking for completion now finds nothing, so no late callback can run.
    EXPECT_EQ(Tween::Kill("fill", true), 0);
    EXPECT_FALSE(Log::Contains("exception")) << "no error is logged";
}

TEST_F(TweenTest, ThrowingCallbacksAreLoggedAndTheFrameGoesOn) {
    float value = 0.0f;
    bool otherCompleted = false;
    FloatTween(value, 1.0f, 0.1f).SetId("bad").OnComplete([] { throw std::runtime_error("boom"); });
    // The setter throws at its first write, so this tween can never progress.
    Tween::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1.0f, 1.0f).SetId("broken");
    // Created after the two that throw, and it must still reach its end within the 20 frames, a
    // third of a second.
    FloatTween(value, 1.0f, 0.2f).OnComplete([&] { otherCompleted = true; });
    engine->Run(20);
    EXPECT_TRUE(Log::Contains("boom"));
    EXPECT_TRUE(Log::Contains("setter broke"));
    EXPECT_TRUE(Log::Contains("'broken'"));
    EXPECT_FALSE(Tween::IsTweening("broken")) << "a tween whose setter throws stops";
    EXPECT_TRUE(otherCompleted);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    float a = 0.0f, b = 0.0f;
    // Runs in the third frame, as 0.05 s is three sixtieths. It adds and removes tweens while the
    // system is stepping through them, so the system's list must withstand both.
    FloatTween(a, 1.0f, 0.05f).OnComplete([&] {
        FloatTween(b, 1.0f, 1.0f).SetId("next");
        Tween::Kill("victim");
    });
    float c = 0.0f;
    FloatTween(c, 1.0f, 1.0f).SetId("victim");
    engine->Run(3);
    EXPECT_EQ(a, 1.0f);
    EXPECT_TRUE(Tween::IsTweening("next"));
    EXPECT_FALSE(Tween::IsTweening("victim"));
    // Only "next" is left: the first tween has finished and "victim" was killed.
    EXPECT_EQ(Tween::activeCount(), 1);
}

// With no duration there is no fraction of time to ease by; the first step must write the end
// value and complete.
TEST_F(TweenTest, ZeroDurationEndsAtTheFirstStep) {
    float value = 1.0f;
    bool completed = false;
    FloatTween(value, 4.0f, 0.0f).OnComplete([&] { completed = true; });
    engine->Frame();
    EXPECT_EQ(value, 4.0f);
    EXPECT_TRUE(completed);
}

TEST(TweenWithoutSystem, StartingATweenWithoutTheSystemIsAClearError) {
    Engine engine;
    float value = 0.0f;
    EXPECT_THROW(Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f), std::logic_error);
    // Asking is allowed without the system and simply answers no; only starting a tween throws.
    EXPECT_FALSE(Tween::IsTweening("x"));
}

} // namespace
