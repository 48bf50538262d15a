#include "engine/core/Engine.h"

#include "engine/core/BehaviourList.h"
#include "engine/core/ComponentLifecycle.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneList.h"
#include "engine/core/TimedCalls.h"

#include <stdexcept>

namespace bf {
namespace {
Engine* sCurrent = nullptr;
} // namespace

static_assert(Engine::cFixedDeltaTime == FrameClock::cFixedDeltaTime && Engine::cMaxFixedSteps == FrameClock::cMaxFixedSteps);

// The engine's parts, in the order they are built (and torn down in reverse).
struct Engine::Parts {
    explicit Parts(bool headless) : mClock(headless) {}

    FrameClock mClock;
    SceneList mScenes;
    BehaviourList mBehaviours;
    ComponentLifecycle mLifecycle{mBehaviours};
    TimedCalls mTimedCalls;
    RoutineRunner mRoutines;
    DestroyQueue mDestroys{mLifecycle, mRoutines, mTimedCalls};
};

void RoutineAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> handle) {
    auto& promise = handle.promise();
    const FrameClock& clock = Engine::Current().clock();
    promise.suspendedFrame = clock.frameCount();
    if (auto* seconds = std::get_if<Seconds>(&wait))
        promise.resumeAt = clock.time() + seconds->seconds;
    promise.wait = std::move(wait);
}

Engine::Engine(Options options) : mOptions(options), mParts(std::make_unique<Parts>(options.headless)) {
    if (sCurrent != nullptr)
        throw std::logic_error("only one Engine may exist at a time");
    sCurrent = this;
    Random::InitState(options.seed);
}

Engine::~Engine() {
    DestroyEverything();
    mSubsystems.clear();
    MainThreadDispatcher::Clear();
    sCurrent = nullptr;
}

void Engine::DestroyEverything() {
    mParts->mRoutines.Clear();
    mParts->mTimedCalls.Clear();
    mParts->mScenes.ClearWork();
    const auto& scenes = mParts->mScenes.all();
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it)
        for (GameObject* root : (*it)->GetRootGameObjects())
            mParts->mDestroys.DestroyNow(*root);
    CompactLists();
    mParts->mScenes.Clear();
    mParts->mBehaviours.Clear();
    mParts->mDestroys.FreeDestroyed();
}

Engine& Engine::Current() {
    if (sCurrent == nullptr)
        throw std::logic_error("no Engine is running");
    return *sCurrent;
}

bool Engine::Exists() { return sCurrent != nullptr; }

// ---- the parts' faces ----

const FrameClock& Engine::clock() const { return mParts->mClock; }
float Engine::deltaTime() const { return mParts->mClock.deltaTime(); }
float Engine::time() const { return static_cast<float>(mParts->mClock.time()); }
double Engine::preciseTime() const { return mParts->mClock.time(); }
int Engine::frameCount() const { return mParts->mClock.frameCount(); }
void Engine::SetHeadlessDelta(float seconds) { mParts->mClock.SetHeadlessDelta(seconds); }
void Engine::SetTimeScale(float scale) { mParts->mClock.SetTimeScale(scale); }
void Engine::SetExecutionOrder(const std::string& typeName, int order) { BehaviourList::SetExecutionOrder(typeName, order); }

Scene* Engine::activeScene() const { return mParts->mScenes.active(); }
void Engine::SetActiveScene(Scene* scene) { mParts->mScenes.SetActive(scene); }
const std::vector<std::unique_ptr<Scene>>& Engine::scenes() const { return mParts->mScenes.all(); }
Scene& Engine::keepAliveScene() { return mParts->mScenes.keepAlive(); }
Scene& Engine::CreateScene(const std::string& name) { return mParts->mScenes.Create(name); }
void Engine::QueueSceneWork(std::function<void()> work) { mParts->mScenes.QueueWork(std::move(work)); }

void Engine::OnEnabledChanged(Component& component) { mParts->mLifecycle.OnEnabledChanged(component); }
void Engine::OnCallbacksChanged(Behaviour& behaviour) { mParts->mBehaviours.Refresh(behaviour); }
void Engine::RequestDestroy(Object& object, float delaySeconds) {
    mParts->mDestroys.Request(object, delaySeconds, mParts->mClock.time());
}
void Engine::DestroyNow(GameObject& object) { mParts->mDestroys.DestroyNow(object); }
void Engine::BeginBuild() { mParts->mLifecycle.BeginBuild(); }
void Engine::EndBuild() { mParts->mLifecycle.EndBuild(); }

void Engine::AddTimedCall(Behaviour& owner, std::function<void()> action, float seconds, std::string key) {
    mParts->mTimedCalls.Add(owner, std::move(action), mParts->mClock.time() + seconds, std::move(key));
}
bool Engine::HasTimedCall(const Behaviour& owner, const std::string& key) const { return mParts->mTimedCalls.Has(owner, key); }
void Engine::CancelTimedCalls(const Behaviour& owner, const std::string* key) { mParts->mTimedCalls.Cancel(owner, key); }
RoutineHandle Engine::StartRoutine(Behaviour& owner, Routine routine) { return mParts->mRoutines.Start(owner, std::move(routine)); }
void Engine::StopRoutine(uint64_t id) { mParts->mRoutines.Stop(id); }
void Engine::StopRoutines(const Behaviour& owner) { mParts->mRoutines.StopAll(owner); }
size_t Engine::behaviourCount() const { return mParts->mBehaviours.size(); }

// The engine's subsystems, then each loaded scene's systems in load order. Indices are read
// afresh each time: a hook may add a system or a scene.
template <typename Hook>
void Engine::RunSceneSystems(const Hook& hook) {
    for (size_t i = 0; i < mSubsystems.size(); ++i)
        hook(*mSubsystems[i]);
    const auto& scenes = mParts->mScenes.all();
    for (size_t i = 0; i < scenes.size(); ++i)
        for (size_t k = 0; k < scenes[i]->systems().size(); ++k)
            hook(*scenes[i]->systems()[k]);
}

// ---- frame ----

void Engine::Frame() {
    mParts->mClock.BeginFrame();
    for (auto& s : mSubsystems)
        s->BeginFrame();
    RunFixedSteps();
    mParts->mBehaviours.RunStarts();
    mParts->mBehaviours.RunUpdates();
    mParts->mScenes.RunWork();
    mParts->mRoutines.Run(false, mParts->mClock.frameCount(), mParts->mClock.time());
    mParts->mTimedCalls.Run(mParts->mClock.time());
    for (auto& s : mSubsystems)
        s->AfterRoutines();
    mParts->mBehaviours.RunLateUpdates();
    RunSceneSystems([](Subsystem& s) { s.AfterLateUpdate(); });
    MainThreadDispatcher::Drain();
    for (auto& s : mSubsystems)
        s->Render();
    mParts->mRoutines.Run(true, mParts->mClock.frameCount(), mParts->mClock.time());
    mParts->mDestroys.Run(mParts->mClock.time());
    CompactLists();
    for (auto& s : mSubsystems)
        s->EndFrame();
}

void Engine::Run(int count) {
    for (int i = 0; !mQuit && (count <= 0 || i < count); ++i)
        Frame();
}

void Engine::RunFixedSteps() {
    const float frameDelta = mParts->mClock.deltaTime();
    const int steps = mParts->mClock.TakeFixedSteps();
    RunSceneSystems([&](Subsystem& s) { s.FixedSteps(frameDelta, steps, cFixedDeltaTime); });
}

// Drops what was destroyed from every list, then frees it.
void Engine::CompactLists() {
    mParts->mBehaviours.RemoveDestroyed();
    mParts->mLifecycle.RemoveDestroyed();
    mParts->mRoutines.RemoveFinished();
    mParts->mDestroys.FreeDestroyed();
}

// ---- components and scenes ----

void Engine::OnComponentAdded(Component& component) {
    if (component.mIsBehaviour)
        mParts->mBehaviours.Add(static_cast<Behaviour&>(component));
    mParts->mLifecycle.OnAdded(component);
}

void Engine::OnActivationChanged(GameObject& object) {
    if (!object.activeInHierarchy())
        mParts->mRoutines.StopAllOn(object);
    mParts->mLifecycle.OnActivationChanged(object);
}

void Engine::UnloadScene(Scene& scene) {
    if (mParts->mScenes.IsKeepAlive(scene))
        return;
    for (GameObject* root : scene.GetRootGameObjects())
        mParts->mDestroys.DestroyNow(*root);
    scene.mLoaded = false;
    // Its objects went to the destroy queue's graveyard; the scene itself can go now.
    mParts->mScenes.Remove(scene);
}

} // namespace bf
