#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourList.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/ComponentLifecycle.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneList.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subsystem.h"
#include "engine/core/TimedCalls.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bf {

/// The runtime: owns the scenes and runs the frame loop in a fixed order:
/// input, fixed steps (0.02 s, at most 5 a frame), Start of new behaviours, Update,
/// scene loads, routines and timed calls, tweens, LateUpdate, dispatcher, render,
/// end-of-frame routines, deferred destroys.
class Engine {
public:
    struct Options {
        bool headless = true;    ///< fixed 1/60 s frames, no real clock
        uint32_t seed = 0;       ///< seed of the shared Random
    };

    explicit Engine(Options options);
    Engine() : Engine(Options{}) {}
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this run; throws when there is none.
    static Engine& Current();
    static bool Exists();

    /// Runs one frame.
    void Frame();
    /// Runs frames until `Quit` or `count` frames (0: no limit).
    void Run(int count = 0);
    void Quit() { mQuit = true; }
    bool quitRequested() const { return mQuit; }

    /// Plugs a subsystem in; the engine keeps it until it is destroyed. Hooks run in plug-in order.
    template <typename T>
    T& AddSubsystem(std::unique_ptr<T> subsystem) {
        T& ref = *subsystem;
        mSubsystems.push_back(std::move(subsystem));
        return ref;
    }
    template <typename T>
    T* GetSubsystem() const {
        for (const auto& s : mSubsystems)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }

    /// Frame timing.
    const FrameClock& clock() const { return mClock; }
    float deltaTime() const { return mClock.deltaTime(); }
    float time() const { return static_cast<float>(mClock.time()); }
    double preciseTime() const { return mClock.time(); }
    int frameCount() const { return mClock.frameCount(); }
    static constexpr float cFixedDeltaTime = FrameClock::cFixedDeltaTime;
    static constexpr int cMaxFixedSteps = FrameClock::cMaxFixedSteps;
    /// Game seconds per second of frames from the next frame on (slow motion below 1).
    void SetTimeScale(float scale) { mClock.SetTimeScale(scale); }
    /// Sets the delta of later frames when headless (tests).
    void SetHeadlessDelta(float seconds) { mClock.SetHeadlessDelta(seconds); }
    bool headless() const { return mOptions.headless; }

    /// Per-type order of callbacks: lower runs first; the same order runs in creation order.
    template <typename T>
    static void SetExecutionOrder(int order) { BehaviourList::SetExecutionOrder(GameObject::TypeNameOf<T>(), order); }
    static void SetExecutionOrder(const std::string& typeName, int order) { BehaviourList::SetExecutionOrder(typeName, order); }

    // Scenes: used by SceneManager.
    Scene* activeScene() const { return mScenes.active(); }
    void SetActiveScene(Scene* scene) { mScenes.SetActive(scene); }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return mScenes.all(); }
    Scene& keepAliveScene() { return mScenes.keepAlive(); }
    Scene& CreateScene(const std::string& name) { return mScenes.Create(name); }
    void UnloadScene(Scene& scene);
    void QueueSceneWork(std::function<void()> work) { mScenes.QueueWork(std::move(work)); }

    /// Component lifecycle, used by GameObject.
    void OnComponentAdded(Component& component);
    void OnActivationChanged(GameObject& object);
    void OnEnabledChanged(Component& component) { mLifecycle.OnEnabledChanged(component); }
    /// A behaviour switched one of its frame callbacks on or off.
    void OnCallbacksChanged(Behaviour& behaviour) { mBehaviours.Refresh(behaviour); }
    void RequestDestroy(Object& object, float delaySeconds) { mDestroys.Request(object, delaySeconds, mClock.time()); }
    void DestroyNow(GameObject& object) { mDestroys.DestroyNow(object); }

    /// Holds Awake/OnEnable of new components until `EndBuild` (scenes and templates are built whole).
    void BeginBuild() { mLifecycle.BeginBuild(); }
    void EndBuild() { mLifecycle.EndBuild(); }

    /// Timed calls and routines, used by Behaviour.
    void AddTimedCall(Behaviour& owner, std::function<void()> action, float seconds, std::string key) {
        mTimedCalls.Add(owner, std::move(action), mClock.time() + seconds, std::move(key));
    }
    bool HasTimedCall(const Behaviour& owner, const std::string& key) const { return mTimedCalls.Has(owner, key); }
    void CancelTimedCalls(const Behaviour& owner, const std::string* key) { mTimedCalls.Cancel(owner, key); }
    RoutineHandle StartRoutine(Behaviour& owner, Routine routine) { return mRoutines.Start(owner, std::move(routine)); }
    void StopRoutine(uint64_t id) { mRoutines.Stop(id); }
    void StopRoutines(const Behaviour& owner) { mRoutines.StopAll(owner); }

    /// Runs a callback of a behaviour; an exception is logged with the behaviour and the frame goes on.
    template <typename F>
    static void Guarded(Component& component, const char* callback, F&& f) {
        CallbackGuard::Run(component, callback, std::forward<F>(f));
    }
    static void LogCallbackError(Component& component, const char* callback, const char* what) {
        CallbackGuard::LogError(component, callback, what);
    }

    /// Behaviours registered with the frame loop, in callback order (for tests and tools).
    size_t behaviourCount() const { return mBehaviours.size(); }

private:
    void RunFixedSteps();
    void CompactLists();
    void DestroyEverything();

    Options mOptions;
    std::vector<std::unique_ptr<Subsystem>> mSubsystems;
    FrameClock mClock;
    SceneList mScenes;
    BehaviourList mBehaviours;
    ComponentLifecycle mLifecycle{mBehaviours};
    TimedCalls mTimedCalls;
    RoutineRunner mRoutines;
    DestroyQueue mDestroys{mLifecycle, mRoutines, mTimedCalls};
    bool mQuit = false;
};

} // namespace bf
