#include "CoreTestSupport.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace bf;

namespace {

class Timed : public Behaviour {
public:
    std::vector<int> fired; // frame numbers
    void Fire() { fired.push_back(Time::frameCount()); }
};

class Walker : public Behaviour {
public:
    std::vector<std::string> steps;
    Routine Walk() {
        steps.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        steps.push_back("next@" + std::to_string(Time::frameCount()));
        co_await Seconds{0.44f};
        steps.push_back("seconds@" + std::to_string(Time::frameCount()));
        co_await EndOfFrame{};
        steps.push_back("end@" + std::to_string(Time::frameCount()));
    }
    Routine Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await NextFrame{};
        }
    }
};

} // namespace

TEST(Invoke, RunsAfterItsDelayAndOnlyOnce) {
    Engine engine;
    auto* timed = GameObject::Create("t")->AddComponent<Timed>();
    engine.Frame(); // frame 1, t = 0
    timed->Invoke(&Timed::Fire, 0.1f);
    EXPECT_TRUE(timed->IsInvoking(&Timed::Fire));
    for (int i = 0; i < 20; ++i)
        engine.Frame();
    // Due at t = 0.1: frame 7 starts at 6/60 = 0.1.
    EXPECT_EQ(timed->fired, (std::vector<int>{7}));
    EXPECT_FALSE(timed->IsInvoking(&Timed::Fire));
}

TEST(Invoke, IsCancelledWhenTheBehaviourIsDestroyed) {
    Engine engine;
    auto* timed = GameObject::Create("t")->AddComponent<Timed>();
    timed->Invoke(&Timed::Fire, 0.05f);
    std::vector<int>* fired = &timed->fired;
    (void)fired;
    Object::Destroy(&timed->gameObject());
    for (int i = 0; i < 10; ++i)
        engine.Frame(); // must not touch the freed behaviour (ASan watches)
    SUCCEED();
}

TEST(Invoke, CancelInvokeStopsAPendingCall) {
    Engine engine;
    auto* timed = GameObject::Create("t")->AddComponent<Timed>();
    timed->Invoke(&Timed::Fire, 0.05f);
    timed->CancelInvoke(&Timed::Fire);
    for (int i = 0; i < 10; ++i)
        engine.Frame();
    EXPECT_TRUE(timed->fired.empty());
}

TEST(Routine, WaitsForFramesSecondsAndEndOfFrame) {
    Engine engine;
    auto* walker = GameObject::Create("w")->AddComponent<Walker>();
    engine.Frame(); // frame 1
    walker->StartCoroutine(walker->Walk());
    EXPECT_EQ(walker->steps, (std::vector<std::string>{"begin@1"}));
    for (int i = 0; i < 40; ++i)
        engine.Frame();
    // Seconds{0.44} from t = 1/60 (frame 2) is due at t = 0.4567: frame 29 starts at 28/60 = 0.4667.
    EXPECT_EQ(walker->steps, (std::vector<std::string>{"begin@1", "next@2", "seconds@29", "end@29"}));
}

TEST(Routine, StopsWhenItsObjectIsDeactivated) {
    Engine engine;
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    child->transform().SetParent(&parent->transform());
    auto* walker = child->AddComponent<Walker>();
    walker->StartCoroutine(walker->Forever());
    engine.Frame();
    engine.Frame();
    size_t ticks = walker->steps.size();
    EXPECT_EQ(ticks, 3u);
    parent->SetActive(false);
    engine.Frame();
    parent->SetActive(true);
    engine.Frame();
    EXPECT_EQ(walker->steps.size(), ticks); // not resumed after reactivation
}

TEST(Routine, AwaitsASceneLoad) {
    Engine engine;
    SceneManager::RegisterBuilder("Empty", [](Scene& scene) { GameObject::Create("inside", &scene); });
    class Loader : public Behaviour {
    public:
        int loadedAt = 0;
        Routine Load() {
            co_await SceneManager::LoadSceneAsync("Empty", LoadSceneMode::Additive);
            loadedAt = Time::frameCount();
        }
    };
    auto* loader = GameObject::Create("l")->AddComponent<Loader>();
    engine.Frame();
    loader->StartCoroutine(loader->Load());
    engine.Frame();
    EXPECT_EQ(loader->loadedAt, 2);
    EXPECT_NE(GameObject::Find("inside"), nullptr);
}
