#include "engine/core/Engine.h"

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Random.h"

#include <stdexcept>

namespace bf {
namespace {
Engine* sCurrent = nullptr;
} // namespace

void RoutineAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> handle) {
    auto& promise = handle.promise();
    const FrameClock& clock = Engine::Current().clock();
    promise.suspendedFrame = clock.frameCount();
    if (auto* seconds = std::get_if<Seconds>(&wait))
        promise.resumeAt = clock.time() + seconds->seconds;
    promise.wait = std::move(wait);
}

Engine::Engine(Options options) : mOptions(options), mClock(options.headless) {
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
    mRoutines.Clear();
    mTimedCalls.Clear();
    mScenes.ClearWork();
    const auto& scenes = mScenes.all();
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it)
        for (GameObject* root : (*it)->GetRootGameObjects())
            mDestroys.DestroyNow(*root);
    CompactLists();
    mScenes.Clear();
    mBehaviours.Clear();
    mDestroys.FreeDestroyed();
}

Engine& Engine::Current() {
    if (sCurrent == nullptr)
        throw std::logic_error("no Engine is running");
    return *sCurrent;
}

bool Engine::Exists() { return sCurrent != nullptr; }

// ---- frame ----

void Engine::Frame() {
    mClock.BeginFrame();
    for (auto& s : mSubsystems)
        s->BeginFrame();
    RunFixedSteps();
    mBehaviours.RunStarts();
    mBehaviours.RunUpdates();
    mScenes.RunWork();
    mRoutines.Run(false, mClock.frameCount(), mClock.time());
    mTimedCalls.Run(mClock.time());
    for (auto& s : mSubsystems)
        s->AfterRoutines();
    mBehaviours.RunLateUpdates();
    MainThreadDispatcher::Drain();
    for (auto& s : mSubsystems)
        s->Render();
    mRoutines.Run(true, mClock.frameCount(), mClock.time());
    mDestroys.Run(mClock.time());
    CompactLists();
    for (auto& s : mSubsystems)
        s->EndFrame();
}

void Engine::Run(int count) {
    for (int i = 0; !mQuit && (count <= 0 || i < count); ++i)
        Frame();
}

void Engine::RunFixedSteps() {
    int steps = mClock.TakeFixedSteps();
    for (int i = 0; i < steps; ++i)
        for (auto& s : mSubsystems)
            s->FixedStep(cFixedDeltaTime);
}

// Drops what was destroyed from every list, then frees it.
void Engine::CompactLists() {
    mBehaviours.RemoveDestroyed();
    mLifecycle.RemoveDestroyed();
    mRoutines.RemoveFinished();
    mDestroys.FreeDestroyed();
}

// ---- components and scenes ----

void Engine::OnComponentAdded(Component& component) {
    if (component.mIsBehaviour)
        mBehaviours.Add(static_cast<Behaviour&>(component));
    mLifecycle.OnAdded(component);
}

void Engine::OnActivationChanged(GameObject& object) {
    if (!object.activeInHierarchy())
        mRoutines.StopAllOn(object);
    mLifecycle.OnActivationChanged(object);
}

void Engine::UnloadScene(Scene& scene) {
    if (mScenes.IsKeepAlive(scene))
        return;
    for (GameObject* root : scene.GetRootGameObjects())
        mDestroys.DestroyNow(*root);
    scene.mLoaded = false;
    // Its objects went to the destroy queue's graveyard; the scene itself can go now.
    mScenes.Remove(scene);
}

} // namespace bf
