#pragma once

#include "engine/core/CallbackGuard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Subsystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace bf {

class FrameClock;
class Scene;

/// The runtime: owns the scenes and runs the frame loop in a fixed order:
/// input, fixed steps (0.02 s, at most 5 a frame: each physics world, then its contact
/// callbacks), Start of new behaviours, Update, scene loads, routines and timed calls, tweens,
/// LateUpdate, per-scene systems (the structure's settling pass), dispatcher, render,
/// end-of-frame routines, deferred destroys.
/// Its parts (clock, scene list, callback lists, routines, timed calls, destroys) live behind
/// it in Engine.cpp, so a file that only asks the engine something needs none of their headers.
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
    /// The first subsystem that is a `T`, or null.
    template <typename T>
    T* GetSubsystem() const {
        for (const auto& s : mSubsystems) {
            // A final type is told by its exact type, cheaper than a cast that searches the
            // hierarchy: the physics world is looked up at every query.
            if constexpr (std::is_final_v<T>) {
                const Subsystem& system = *s;
                if (typeid(system) == typeid(T))
                    return static_cast<T*>(s.get());
            } else if (auto* t = dynamic_cast<T*>(s.get())) {
                return t;
            }
        }
        return nullptr;
    }

    /// Frame timing.
    const FrameClock& clock() const;
    float deltaTime() const;
    float time() const;
    double preciseTime() const;
    int frameCount() const;
    static constexpr float cFixedDeltaTime = 0.02f; ///< FrameClock's (checked in Engine.cpp)
    static constexpr int cMaxFixedSteps = 5;
    /// Game seconds per second of frames from the next frame on (slow motion below 1).
    void SetTimeScale(float scale);
    /// Sets the delta of later frames when headless (tests).
    void SetHeadlessDelta(float seconds);
    bool headless() const { return mOptions.headless; }

    /// Per-type order of callbacks: lower runs first; the same order runs in creation order.
    template <typename T>
    static void SetExecutionOrder(int order) { SetExecutionOrder(GameObject::TypeNameOf<T>(), order); }
    static void SetExecutionOrder(const std::string& typeName, int order);

    // Scenes: used by SceneManager.
    Scene* activeScene() const;
    void SetActiveScene(Scene* scene);
    const std::vector<std::unique_ptr<Scene>>& scenes() const;
    Scene& keepAliveScene();
    Scene& CreateScene(const std::string& name);
    void UnloadScene(Scene& scene);
    void QueueSceneWork(std::function<void()> work);

    /// Component lifecycle, used by GameObject.
    void OnComponentAdded(Component& component);
    void OnActivationChanged(GameObject& object);
    void OnEnabledChanged(Component& component);
    /// A behaviour switched one of its frame callbacks on or off.
    void OnCallbacksChanged(Behaviour& behaviour);
    void RequestDestroy(Object& object, float delaySeconds);
    void DestroyNow(GameObject& object);

    /// Holds Awake/OnEnable of new components until `EndBuild` (scenes and templates are built whole).
    void BeginBuild();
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
        CallbackGuard::Run(component, callback, std::forward<F>(f));
    }
    static void LogCallbackError(Component& component, const char* callback, const char* what) {
        CallbackGuard::LogError(component, callback, what);
    }

    /// Behaviours registered with the frame loop, in callback order (for tests and tools).
    size_t behaviourCount() const;

private:
    void RunFixedSteps();
    template <typename Hook>
    void RunSceneSystems(const Hook& hook);
    void CompactLists();
    void DestroyEverything();

    struct Parts;

    Options mOptions;
    std::vector<std::unique_ptr<Subsystem>> mSubsystems;
    std::unique_ptr<Parts> mParts;
    bool mQuit = false;
};

} // namespace bf
