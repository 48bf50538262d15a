#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <chrono>
#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace bf {

/// A part of the engine that the frame loop drives (physics, renderer, input, tweens).
/// Each hook runs at its fixed place in the frame order.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// Start of the frame: read input.
    virtual void BeginFrame() {}
    /// One fixed step of `dt` seconds: physics, then contact callbacks.
    virtual void FixedStep(float dt) {}
    /// After the routines and timed calls: tweens.
    virtual void AfterRoutines() {}
    /// After LateUpdate and the dispatcher: draw.
    virtual void Render() {}
    /// Last thing in the frame, after destroys.
    virtual void EndFrame() {}
};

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
    float deltaTime() const { return mDeltaTime; }
    float time() const { return static_cast<float>(mTime); }
    double preciseTime() const { return mTime; }
    int frameCount() const { return mFrameCount; }
    static constexpr float cFixedDeltaTime = 0.02f;
    static constexpr int cMaxFixedSteps = 5;
    /// Sets the delta of later frames when headless (tests).
    void SetHeadlessDelta(float seconds) { mHeadlessDelta = seconds; }
    bool headless() const { return mOptions.headless; }

    /// Per-type order of callbacks: lower runs first; the same order runs in creation order.
    template <typename T>
    static void SetExecutionOrder(int order) { ExecutionOrders()[GameObject::TypeNameOf<T>()] = order; }
    static void SetExecutionOrder(const std::string& typeName, int order) { ExecutionOrders()[typeName] = order; }

    // Scenes: used by SceneManager.
    Scene* activeScene() const { return mActiveScene; }
    void SetActiveScene(Scene* scene) { mActiveScene = scene; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return mScenes; }
    Scene& keepAliveScene() { return *mKeepAlive; }
    Scene& CreateScene(const std::string& name);
    void UnloadScene(Scene& scene);
    void QueueSceneWork(std::function<void()> work) { mSceneWork.push_back(std::move(work)); }

    /// Component lifecycle, used by GameObject.
    void OnComponentAdded(Component& component);
    void OnActivationChanged(GameObject& object);
    void OnEnabledChanged(Component& component);
    void RequestDestroy(Object& object, float delaySeconds);
    void DestroyNow(GameObject& object);

    /// Holds Awake/OnEnable of new components until `EndBuild` (scenes and templates are built whole).
    void BeginBuild() { ++mBuildDepth; }
    void EndBuild();

    /// Timed calls and routines, used by Behaviour.
    void AddTimedCall(Behaviour& owner, std::function<void()> action, float seconds, std::string key);
    bool HasTimedCall(const Behaviour& owner, const std::string& key) const;
    void CancelTimedCalls(const Behaviour& owner, const std::string* key);
    RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutine(uint64_t id);
    void StopRoutines(const Behaviour& owner);

    /// Runs a callback of a behaviour; an exception is logged with the behaviour and the frame goes on.
    template <typename F>
    static void Guarded(Component& component, const char* callback, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            LogCallbackError(component, callback, e.what());
        } catch (...) {
            LogCallbackError(component, callback, "unknown exception");
        }
    }
    static void LogCallbackError(Component& component, const char* callback, const char* what);

    /// Behaviours registered with the frame loop, in callback order (for tests and tools).
    size_t behaviourCount() const { return mBehaviours.size(); }

private:
    struct TimedCall {
        Ref<Behaviour> owner;
        const Behaviour* ownerRaw;
        std::function<void()> action;
        double dueTime;
        std::string key;
    };
    struct RunningRoutine {
        uint64_t id;
        Ref<Behaviour> owner;
        const Behaviour* ownerRaw;
        std::coroutine_handle<Routine::promise_type> handle;
        std::shared_ptr<bool> finished;
        bool stopped = false;
        bool running = false;
    };
    struct DelayedDestroy {
        std::weak_ptr<Object> object;
        double dueTime;
    };

    static std::map<std::string, int>& ExecutionOrders();
    void AdvanceClock();
    void RunFixedSteps();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunSceneWork();
    void RunRoutines(bool endOfFrame);
    void RunTimedCalls();
    void RunDestroys();
    void SortBehaviours();
    void AwakeAndEnable(Component& component);
    void Disable(Component& component);
    void ApplyActivation(GameObject& object);
    bool RoutineReady(RunningRoutine& routine, bool endOfFrame);
    void ResumeRoutine(RunningRoutine& routine);
    void FinishRoutine(RunningRoutine& routine);
    void DestroyComponent(Component& component);
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
    void CompactLists();
    void StopRoutinesOf(const GameObject& object);
    void DestroyEverything();

    Options mOptions;
    std::vector<std::unique_ptr<Subsystem>> mSubsystems;
    std::vector<std::unique_ptr<Scene>> mScenes;
    Scene* mKeepAlive = nullptr;
    Scene* mActiveScene = nullptr;

    std::vector<Behaviour*> mBehaviours;     // sorted by (execution order, sequence)
    std::vector<Behaviour*> mNewBehaviours;  // added since the last sort
    std::vector<Component*> mPendingAwake;   // built during BeginBuild/EndBuild
    std::vector<std::weak_ptr<Object>> mDestroyQueue;
    std::vector<DelayedDestroy> mDelayedDestroys;
    std::vector<TimedCall> mTimedCalls;
    std::vector<std::shared_ptr<Object>> mGraveyard; // destroyed, freed after the lists are compacted
    std::vector<RunningRoutine> mRoutines;
    std::vector<std::function<void()>> mSceneWork;
    uint64_t mNextSequence = 1;
    uint64_t mNextRoutineId = 1;
    int mBuildDepth = 0;
    bool mBehavioursDirty = false;

    float mDeltaTime = 0.0f;
    float mHeadlessDelta = 1.0f / 60.0f;
    double mTime = 0.0;
    double mFixedAccumulator = 0.0;
    int mFrameCount = 0;
    bool mQuit = false;
    std::chrono::steady_clock::time_point mStartClock;
    std::chrono::steady_clock::time_point mLastClock;

    friend class Time;
};

} // namespace bf
