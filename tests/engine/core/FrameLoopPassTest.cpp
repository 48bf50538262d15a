#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

using namespace bf;
using bf::test::Recorder;

namespace {

enum class Step { Start, Update, LateUpdate };
enum class Action { Disable, Enable, Deactivate, Activate, DisableThenEnable, DestroyNow, DestroyAtFrameEnd };

// A recorder that acts on another behaviour once, in one of its own callbacks.
class Actor : public Recorder {
public:
    Step step = Step::Update;
    std::function<void()> act;
    void Start() override { Recorder::Start(); Fire(Step::Start); }
    void Update() override { Recorder::Update(); Fire(Step::Update); }
    void LateUpdate() override { Recorder::LateUpdate(); Fire(Step::LateUpdate); }

private:
    void Fire(Step now) {
        if (now == step && act)
            std::exchange(act, nullptr)();
    }
};

Actor* MakeActor(const std::string& name, std::vector<std::string>& journal) {
    GameObject* object = GameObject::Create(name);
    Engine::Current().BeginBuild();
    auto* actor = object->AddComponent<Actor>();
    actor->journal = &journal;
    Engine::Current().EndBuild();
    return actor;
}

std::vector<std::string> Lines(const std::vector<std::string>& journal, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& line : journal)
        if (line.rfind(name + ".", 0) == 0)
            out.push_back(line.substr(name.size() + 1));
    return out;
}

struct PassCase {
    const char* label;
    Step step;
    bool actorFirst; // the actor comes before its target in the callback order
    Action action;
    std::vector<std::string> frame; // the target's callbacks in the frame of the action
    std::vector<std::string> next;  // and in the frame after
};

using V = std::vector<std::string>;

void PrintTo(const PassCase& c, std::ostream* out) { *out << c.label; }

class FrameLoopPass : public ::testing::TestWithParam<PassCase> {};

// One behaviour switches another off or on, or destroys it, in the middle of a pass: one whose
// place has not come yet follows the change in that pass, one already passed in the next.
TEST_P(FrameLoopPass, TargetFollowsChangesMadeMidPass) {
    const PassCase& c = GetParam();
    std::vector<std::string> journal; // outlives the engine, whose shutdown still reports
    Engine engine;
    Actor* first = MakeActor("first", journal);
    Actor* second = MakeActor("second", journal);
    Actor* actor = c.actorFirst ? first : second;
    Actor* target = c.actorFirst ? second : first;
    if (c.step != Step::Start)
        engine.Frame(); // both started
    if (c.action == Action::Enable)
        target->SetEnabled(false);
    if (c.action == Action::Activate)
        target->gameObject().SetActive(false);
    actor->step = c.step;
    actor->act = [&engine, target, action = c.action] {
        switch (action) {
        case Action::Disable: target->SetEnabled(false); break;
        case Action::Enable: target->SetEnabled(true); break;
        case Action::Deactivate: target->gameObject().SetActive(false); break;
        case Action::Activate: target->gameObject().SetActive(true); break;
        case Action::DisableThenEnable:
            target->SetEnabled(false);
            target->SetEnabled(true);
            break;
        case Action::DestroyNow: engine.DestroyNow(target->gameObject()); break;
        case Action::DestroyAtFrameEnd: Object::Destroy(&target->gameObject()); break;
        }
    };
    const std::string name = target->gameObject().name();
    journal.clear();
    engine.Frame();
    EXPECT_EQ(Lines(journal, name), c.frame);
    journal.clear();
    engine.Frame();
    EXPECT_EQ(Lines(journal, name), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    MidPass, FrameLoopPass,
    ::testing::Values(
        PassCase{"UpdateDisableAhead", Step::Update, true, Action::Disable, V{"OnDisable"}, V{}},
        PassCase{"UpdateDisableBehind", Step::Update, false, Action::Disable, V{"Update", "OnDisable"}, V{}},
        PassCase{"UpdateDeactivateAhead", Step::Update, true, Action::Deactivate, V{"OnDisable"}, V{}},
        PassCase{"UpdateEnableAhead", Step::Update, true, Action::Enable, V{"OnEnable", "Update", "LateUpdate"}, V{"Update", "LateUpdate"}},
        PassCase{"UpdateEnableBehind", Step::Update, false, Action::Enable, V{"OnEnable", "LateUpdate"}, V{"Update", "LateUpdate"}},
        PassCase{"UpdateActivateAhead", Step::Update, true, Action::Activate, V{"OnEnable", "Update", "LateUpdate"}, V{"Update", "LateUpdate"}},
        PassCase{"UpdateActivateBehind", Step::Update, false, Action::Activate, V{"OnEnable", "LateUpdate"}, V{"Update", "LateUpdate"}},
        PassCase{"UpdateOffAndOnAhead", Step::Update, true, Action::DisableThenEnable, V{"OnDisable", "OnEnable", "Update", "LateUpdate"},
                 V{"Update", "LateUpdate"}},
        PassCase{"UpdateOffAndOnBehind", Step::Update, false, Action::DisableThenEnable, V{"Update", "OnDisable", "OnEnable", "LateUpdate"},
                 V{"Update", "LateUpdate"}},
        PassCase{"UpdateDestroyNowAhead", Step::Update, true, Action::DestroyNow, V{"OnDisable", "OnDestroy"}, V{}},
        PassCase{"UpdateDestroyNowBehind", Step::Update, false, Action::DestroyNow, V{"Update", "OnDisable", "OnDestroy"}, V{}},
        PassCase{"UpdateDestroyLaterAhead", Step::Update, true, Action::DestroyAtFrameEnd, V{"Update", "LateUpdate", "OnDisable", "OnDestroy"}, V{}},
        PassCase{"LateDisableAhead", Step::LateUpdate, true, Action::Disable, V{"Update", "OnDisable"}, V{}},
        PassCase{"LateDisableBehind", Step::LateUpdate, false, Action::Disable, V{"Update", "LateUpdate", "OnDisable"}, V{}},
        PassCase{"LateEnableAhead", Step::LateUpdate, true, Action::Enable, V{"OnEnable", "LateUpdate"}, V{"Update", "LateUpdate"}},
        PassCase{"LateEnableBehind", Step::LateUpdate, false, Action::Enable, V{"OnEnable"}, V{"Update", "LateUpdate"}},
        PassCase{"LateOffAndOnAhead", Step::LateUpdate, true, Action::DisableThenEnable, V{"Update", "OnDisable", "OnEnable", "LateUpdate"},
                 V{"Update", "LateUpdate"}},
        PassCase{"LateDestroyNowAhead", Step::LateUpdate, true, Action::DestroyNow, V{"Update", "OnDisable", "OnDestroy"}, V{}},
        PassCase{"StartEnableAhead", Step::Start, true, Action::Enable, V{"OnEnable", "Start", "Update", "LateUpdate"}, V{"Update", "LateUpdate"}},
        PassCase{"StartEnableBehind", Step::Start, false, Action::Enable, V{"OnEnable"}, V{"Start", "Update", "LateUpdate"}},
        PassCase{"StartActivateAhead", Step::Start, true, Action::Activate, V{"OnEnable", "Start", "Update", "LateUpdate"}, V{"Update", "LateUpdate"}},
        PassCase{"StartDisableAhead", Step::Start, true, Action::Disable, V{"OnDisable"}, V{}},
        PassCase{"StartDisableBehind", Step::Start, false, Action::Disable, V{"Start", "OnDisable"}, V{}},
        PassCase{"StartDestroyNowAhead", Step::Start, true, Action::DestroyNow, V{"OnDisable", "OnDestroy"}, V{}}),
    [](const ::testing::TestParamInfo<PassCase>& param) { return std::string(param.param.label); });

// Journals only the callbacks its subclasses override.
class Noter : public Behaviour {
public:
    std::vector<std::string>* journal = nullptr;

protected:
    void Note(const char* what) { journal->push_back(name() + "." + what); }
};
class PassUpdateOnly : public Noter {
public:
    void Update() override { Note("Update"); }
};
class PassLateOnly : public Noter {
public:
    void LateUpdate() override { Note("LateUpdate"); }
};
class PassBoth : public Noter {
public:
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
};
class PassRecorderKind : public Recorder {};
class PassHiddenLate : public Behaviour {
    void LateUpdate() override {}
};

TEST(FrameLoopCallbacks, OnlyTheCallbacksATypeOverridesCount) {
    EXPECT_EQ(Behaviour::CallbacksOf<Behaviour>(), 0);
    EXPECT_EQ(Behaviour::CallbacksOf<Noter>(), 0);
    EXPECT_EQ(Behaviour::CallbacksOf<PassUpdateOnly>(), Behaviour::cUpdate);
    EXPECT_EQ(Behaviour::CallbacksOf<PassLateOnly>(), Behaviour::cLateUpdate);
    EXPECT_EQ(Behaviour::CallbacksOf<PassBoth>(), Behaviour::cAllCallbacks);
    EXPECT_EQ(Behaviour::CallbacksOf<PassRecorderKind>(), Behaviour::cAllCallbacks); // inherited overrides count
    EXPECT_EQ(Behaviour::CallbacksOf<PassHiddenLate>(), Behaviour::cLateUpdate);     // unseen: assumed overridden
}

template <typename T>
T* MakeNoter(const std::string& name, std::vector<std::string>& journal) {
    auto* noter = GameObject::Create(name)->AddComponent<T>();
    noter->journal = &journal;
    return noter;
}

// Types with and without each callback, made interleaved, under three execution orders: each
// pass keeps execution order, then creation order, whichever types it skips.
TEST(FrameLoopCallbacks, OrderHoldsAcrossTypesThatSkipCallbacks) {
    Engine::SetExecutionOrder<PassUpdateOnly>(-10);
    Engine::SetExecutionOrder<PassLateOnly>(10);
    std::vector<std::string> journal;
    {
        Engine engine;
        MakeNoter<PassLateOnly>("L1", journal);
        MakeNoter<PassBoth>("B1", journal);
        MakeNoter<PassUpdateOnly>("U1", journal);
        MakeNoter<PassLateOnly>("L2", journal);
        MakeNoter<PassBoth>("B2", journal);
        MakeNoter<PassUpdateOnly>("U2", journal);
        engine.Frame();
        EXPECT_EQ(journal, (V{"B1.Start", "B2.Start", "U1.Update", "U2.Update", "B1.Update", "B2.Update", "B1.LateUpdate", "B2.LateUpdate",
                              "L1.LateUpdate", "L2.LateUpdate"}));
    }
    Engine::SetExecutionOrder<PassUpdateOnly>(0);
    Engine::SetExecutionOrder<PassLateOnly>(0);
}

// A behaviour whose LateUpdate another does switches it off; switched on again by one that
// comes before it, it is called in that same pass.
TEST(FrameLoopCallbacks, LateUpdateSwitchedOffIsSkippedUntilSwitchedOn) {
    std::vector<std::string> journal;
    Engine engine;
    Actor* first = MakeActor("first", journal);
    Actor* second = MakeActor("second", journal);
    engine.Frame();
    second->SetLateUpdateWanted(false);
    journal.clear();
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(Lines(journal, "second"), (V{"Update", "Update"}));
    EXPECT_EQ(Lines(journal, "first"), (V{"Update", "LateUpdate", "Update", "LateUpdate"}));
    first->step = Step::LateUpdate;
    first->act = [second] { second->SetLateUpdateWanted(true); };
    journal.clear();
    engine.Frame();
    EXPECT_EQ(Lines(journal, "second"), (V{"Update", "LateUpdate"}));
}

// Many behaviours switched on by one that comes first join its pass in their own order.
TEST(FrameLoopCallbacks, ManyJoiningMidPassKeepTheirOrder) {
    std::vector<std::string> journal;
    Engine engine;
    Actor* first = MakeActor("first", journal);
    std::vector<Actor*> rest;
    for (int i = 0; i < 6; ++i)
        rest.push_back(MakeActor("r" + std::to_string(i), journal));
    engine.Frame();
    for (Actor* a : rest)
        a->SetEnabled(false);
    first->act = [&rest] {
        for (int i : {4, 1, 5, 0, 3, 2})
            rest[static_cast<size_t>(i)]->SetEnabled(true);
    };
    journal.clear();
    engine.Frame();
    std::vector<std::string> updates;
    for (const auto& line : journal)
        if (line.ends_with(".Update"))
            updates.push_back(line);
    EXPECT_EQ(updates, (V{"first.Update", "r0.Update", "r1.Update", "r2.Update", "r3.Update", "r4.Update", "r5.Update"}));
}

// A few leaving a long list (switched off, destroyed) are dropped by their places; the rest keep
// their order, and one switched on again comes back in its own place.
TEST(FrameLoopCallbacks, AFewLeavingAmongManyKeepTheRestInOrder) {
    std::vector<std::string> journal;
    Engine engine;
    std::vector<Actor*> actors;
    for (int i = 0; i < 40; ++i)
        actors.push_back(MakeActor("a" + std::to_string(i), journal));
    engine.Frame();
    auto updates = [&journal, &engine] {
        journal.clear();
        engine.Frame();
        std::string out;
        for (const auto& line : journal)
            if (line.ends_with(".Update"))
                out += line.substr(0, line.find('.')) + " ";
        return out;
    };
    auto expected = [](const std::vector<int>& missing) {
        std::string out;
        for (int i = 0; i < 40; ++i)
            if (std::find(missing.begin(), missing.end(), i) == missing.end())
                out += "a" + std::to_string(i) + " ";
        return out;
    };
    actors[5]->SetEnabled(false);
    actors[30]->gameObject().SetActive(false);
    EXPECT_EQ(updates(), expected({5, 30}));
    Object::Destroy(actors[10]);
    EXPECT_EQ(updates(), expected({5, 30}));
    EXPECT_EQ(updates(), expected({5, 10, 30}));
    actors[5]->SetEnabled(true);
    actors[30]->gameObject().SetActive(true);
    EXPECT_EQ(updates(), expected({10}));
    EXPECT_EQ(engine.behaviourCount(), 39u);
}

} // namespace
