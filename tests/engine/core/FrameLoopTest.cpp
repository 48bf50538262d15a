#include "CoreTestSupport.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace bf;
using bf::test::MakeRecorder;
using bf::test::Recorder;

namespace {

std::vector<std::string> Filter(const std::vector<std::string>& journal, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : journal)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

class Spawner : public Recorder {
public:
    std::vector<std::string>* spawnJournal = nullptr;
    bool spawned = false;
    void Update() override {
        Recorder::Update();
        if (!spawned) {
            spawned = true;
            MakeRecorder("child", *spawnJournal);
        }
    }
};

class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

class Counter : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

} // namespace

TEST(FrameLoop, CallbacksRunInOrderAcrossTheFirstFrames) {
    std::vector<std::string> journal; // outlives the engine, whose shutdown still reports
    Engine engine;
    MakeRecorder("a", journal);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                                 "a.Update", "a.LateUpdate"}));
}

TEST(FrameLoop, BehaviourCreatedDuringUpdateStartsNextFrame) {
    std::vector<std::string> journal; // outlives the engine, whose shutdown still reports
    Engine engine;
    GameObject* object = GameObject::Create("spawner");
    auto* spawner = object->AddComponent<Spawner>();
    spawner->journal = &journal;
    spawner->spawnJournal = &journal;
    engine.Frame();
    // The child is awake at once but gets no Start or Update in the frame that made it.
    EXPECT_EQ(Filter(journal, "child"), (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    engine.Frame();
    EXPECT_EQ(Filter(journal, "child"),
              (std::vector<std::string>{"child.Awake", "child.OnEnable", "child.Start", "child.Update", "child.LateUpdate"}));
}

TEST(FrameLoop, ExecutionOrderPutsLowerOrdersFirst) {
    std::vector<std::string> journal; // outlives the engine, whose shutdown still reports
    Engine engine;
    class Late : public Recorder {};
    Engine::SetExecutionOrder<Late>(100);
    GameObject* first = GameObject::Create("late");
    first->AddComponent<Late>()->journal = &journal;
    MakeRecorder("early", journal);
    journal.clear();
    engine.Frame();
    auto updates = Filter(journal, "");
    std::vector<std::string> order;
    for (const auto& l : updates)
        if (l.find(".Update") != std::string::npos)
            order.push_back(l);
    EXPECT_EQ(order, (std::vector<std::string>{"early.Update", "late.Update"}));
    Engine::SetExecutionOrder<Late>(0);
}

TEST(FrameLoop, DeactivatingAParentStopsChildrenAndReenablesThem) {
    std::vector<std::string> journal; // outlives the engine, whose shutdown still reports
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    Recorder* child = MakeRecorder("kid", journal, parent);
    engine.Frame();
    journal.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    EXPECT_TRUE(child->gameObject().activeSelf());
    engine.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"kid.OnDisable"}));
    journal.clear();
    parent->SetActive(true);
    engine.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"kid.OnEnable", "kid.Update", "kid.LateUpdate"}));
}

TEST(FrameLoop, InactiveObjectIsNotAwokenUntilActivated) {
    std::vector<std::string> journal; // outlives the engine, whose shutdown still reports
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    MakeRecorder("sleeper", journal, parent);
    engine.Frame();
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"sleeper.Awake", "sleeper.OnEnable"}));
}

TEST(FrameLoop, DisabledBehaviourGetsNoUpdate) {
    Engine engine;
    GameObject* object = GameObject::Create("o");
    auto* counter = object->AddComponent<Counter>();
    engine.Frame();
    counter->SetEnabled(false);
    engine.Frame();
    EXPECT_EQ(counter->updates, 1);
    counter->SetEnabled(true);
    engine.Frame();
    EXPECT_EQ(counter->updates, 2);
}

TEST(FrameLoop, AnExceptionIsLoggedWithTypeAndObjectAndTheFrameGoesOn) {
    Engine engine;
    Log::SetEcho(false);
    Log::ClearHistory();
    GameObject::Create("bad")->AddComponent<Thrower>();
    auto* counter = GameObject::Create("good")->AddComponent<Counter>();
    engine.Frame();
    engine.Frame();
    Log::SetEcho(true);
    EXPECT_EQ(counter->updates, 2);
    EXPECT_TRUE(Log::Contains("exception in Thrower.Update on 'bad': boom"));
}

TEST(FrameLoop, HeadlessTimeAdvancesBySixtiethsAndFixedStepsStayCapped) {
    Engine engine;
    class StepCounter : public Subsystem {
    public:
        int steps = 0;
        void FixedStep(float) override { ++steps; }
    };
    auto& counter = engine.AddSubsystem(std::make_unique<StepCounter>());
    for (int i = 0; i < 60; ++i)
        engine.Frame();
    EXPECT_NEAR(engine.time(), 59.0 / 60.0, 1e-5);
    EXPECT_EQ(engine.frameCount(), 60);
    EXPECT_NEAR(counter.steps, 50, 1); // 1 s of frames at 0.02 s per step
    engine.SetHeadlessDelta(1.0f);
    int before = counter.steps;
    engine.Frame();
    EXPECT_EQ(counter.steps - before, Engine::cMaxFixedSteps);
}

// Slow motion: game time, its delta and the physics steps follow the scale, the frame's own
// length does not, and a scale of 1 again brings the ordinary pace back.
TEST(FrameLoop, ATimeScaleSlowsGameTimeAndThePhysicsButNotTheFrames) {
    Engine engine;
    class StepCounter : public Subsystem {
    public:
        int steps = 0;
        void FixedStep(float dt) override {
            ++steps;
            EXPECT_EQ(dt, Engine::cFixedDeltaTime) << "the step itself stays the same";
        }
    };
    auto& counter = engine.AddSubsystem(std::make_unique<StepCounter>());
    engine.Frame();
    const double start = engine.preciseTime();
    Time::SetTimeScale(0.25f);
    for (int i = 0; i < 60; ++i)
        engine.Frame();
    EXPECT_NEAR(engine.preciseTime() - start, 0.25, 1e-5) << "a second of frames is a quarter second of game";
    EXPECT_NEAR(Time::deltaTime(), 0.25f / 60.0f, 1e-7);
    EXPECT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
    EXPECT_NEAR(counter.steps, 12, 1); // a quarter of 50
    Time::SetTimeScale(1.0f);
    engine.Frame();
    EXPECT_EQ(Time::deltaTime(), 1.0f / 60.0f);
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "time never runs backwards";
}
