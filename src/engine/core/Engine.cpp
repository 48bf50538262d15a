#include "engine/core/Engine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/MainThreadDispatcher.h"

#include <algorithm>
#include <stdexcept>

namespace bf {
namespace {
Engine* sCurrent = nullptr;
constexpr double cTimeEpsilon = 1e-9;
} // namespace

void RoutineAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> handle) {
    auto& promise = handle.promise();
    Engine& engine = Engine::Current();
    promise.suspendedFrame = engine.frameCount();
    if (auto* seconds = std::get_if<Seconds>(&wait))
        promise.resumeAt = engine.preciseTime() + seconds->seconds;
    promise.wait = std::move(wait);
}

std::map<std::string, int>& Engine::ExecutionOrders() {
    static std::map<std::string, int> orders;
    return orders;
}

Engine::Engine(Options options) : mOptions(options) {
    if (sCurrent != nullptr)
        throw std::logic_error("only one Engine may exist at a time");
    sCurrent = this;
    Random::InitState(options.seed);
    mStartClock = mLastClock = std::chrono::steady_clock::now();
    mKeepAlive = &CreateScene("DontDestroyOnLoad");
}

Engine::~Engine() {
    DestroyEverything();
    mSubsystems.clear();
    MainThreadDispatcher::Clear();
    sCurrent = nullptr;
}

void Engine::DestroyEverything() {
    for (auto& routine : mRoutines)
        if (routine.handle)
            routine.handle.destroy();
    mRoutines.clear();
    mTimedCalls.clear();
    mSceneWork.clear();
    for (auto it = mScenes.rbegin(); it != mScenes.rend(); ++it)
        for (GameObject* root : (*it)->GetRootGameObjects())
            DestroyNow(*root);
    CompactLists();
    mScenes.clear();
    mBehaviours.clear();
    mNewBehaviours.clear();
    mGraveyard.clear();
}

Engine& Engine::Current() {
    if (sCurrent == nullptr)
        throw std::logic_error("no Engine is running");
    return *sCurrent;
}

bool Engine::Exists() { return sCurrent != nullptr; }

void Engine::LogCallbackError(Component& component, const char* callback, const char* what) {
    const std::string& object = component.mGameObject != nullptr ? component.mGameObject->name() : std::string("?");
    Log::Errorf("exception in {}.{} on '{}': {}", component.TypeName(), callback, object, what);
}

// ---- frame ----

void Engine::Frame() {
    AdvanceClock();
    ++mFrameCount;
    for (auto& s : mSubsystems)
        s->BeginFrame();
    RunFixedSteps();
    RunStarts();
    RunUpdates();
    RunSceneWork();
    RunRoutines(false);
    RunTimedCalls();
    for (auto& s : mSubsystems)
        s->AfterRoutines();
    RunLateUpdates();
    MainThreadDispatcher::Drain();
    for (auto& s : mSubsystems)
        s->Render();
    RunRoutines(true);
    RunDestroys();
    for (auto& s : mSubsystems)
        s->EndFrame();
}

void Engine::Run(int count) {
    for (int i = 0; !mQuit && (count <= 0 || i < count); ++i)
        Frame();
}

void Engine::AdvanceClock() {
    if (mFrameCount > 0) {
        if (mOptions.headless) {
            mDeltaTime = mHeadlessDelta;
        } else {
            auto now = std::chrono::steady_clock::now();
            double real = std::chrono::duration<double>(now - mLastClock).count();
            mLastClock = now;
            mDeltaTime = static_cast<float>(std::clamp(real, 1e-4, 0.1));
        }
        mTime += mDeltaTime;
    } else {
        mLastClock = std::chrono::steady_clock::now();
        mDeltaTime = mOptions.headless ? mHeadlessDelta : 1.0f / 60.0f;
    }
}

void Engine::RunFixedSteps() {
    mFixedAccumulator += mDeltaTime;
    int steps = 0;
    while (mFixedAccumulator + 1e-7 >= cFixedDeltaTime && steps < cMaxFixedSteps) {
        for (auto& s : mSubsystems)
            s->FixedStep(cFixedDeltaTime);
        mFixedAccumulator -= cFixedDeltaTime;
        ++steps;
    }
    if (steps == cMaxFixedSteps)
        mFixedAccumulator = std::min(mFixedAccumulator, static_cast<double>(cFixedDeltaTime));
}

void Engine::SortBehaviours() {
    if (mNewBehaviours.empty())
        return;
    for (Behaviour* b : mNewBehaviours)
        if (!b->IsDestroyed())
            mBehaviours.push_back(b);
    mNewBehaviours.clear();
    std::stable_sort(mBehaviours.begin(), mBehaviours.end(), [](const Behaviour* a, const Behaviour* b) {
        return a->mExecutionOrder != b->mExecutionOrder ? a->mExecutionOrder < b->mExecutionOrder : a->mSequence < b->mSequence;
    });
}

void Engine::RunStarts() {
    SortBehaviours();
    size_t count = mBehaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = mBehaviours[i];
        if (b->mStarted || !b->isActiveAndEnabled())
            continue;
        b->mStarted = true;
        Guarded(*b, "Start", [b] { b->Start(); });
    }
}

void Engine::RunUpdates() {
    size_t count = mBehaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = mBehaviours[i];
        if (b->mStarted && b->isActiveAndEnabled())
            Guarded(*b, "Update", [b] { b->Update(); });
    }
}

void Engine::RunLateUpdates() {
    size_t count = mBehaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = mBehaviours[i];
        if (b->mStarted && b->isActiveAndEnabled())
            Guarded(*b, "LateUpdate", [b] { b->LateUpdate(); });
    }
}

void Engine::RunSceneWork() {
    std::vector<std::function<void()>> work;
    work.swap(mSceneWork);
    for (auto& w : work)
        w();
}

// ---- components and activation ----

void Engine::OnComponentAdded(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        auto& orders = ExecutionOrders();
        auto it = orders.find(component.TypeName());
        b->mExecutionOrder = it != orders.end() ? it->second : 0;
        b->mSequence = mNextSequence++;
        mNewBehaviours.push_back(b);
    }
    if (mBuildDepth > 0) {
        component.mBuildPending = true;
        mPendingAwake.push_back(&component);
    } else if (component.gameObject().activeInHierarchy()) {
        AwakeAndEnable(component);
    }
}

void Engine::EndBuild() {
    if (--mBuildDepth > 0)
        return;
    std::vector<Component*> pending;
    pending.swap(mPendingAwake);
    for (Component* c : pending)
        c->mBuildPending = false;
    for (Component* c : pending)
        if (!c->IsDestroyed() && c->gameObject().activeInHierarchy())
            AwakeAndEnable(*c);
}

void Engine::AwakeAndEnable(Component& c) {
    if (c.mBuildPending || c.IsDestroyed())
        return;
    if (!c.mAwoken) {
        c.mAwoken = true;
        Guarded(c, "Awake", [&c] { c.Awake(); });
    }
    if (c.mEnabled && !c.mEnabledCalled && c.gameObject().activeInHierarchy() && !c.IsDestroyed()) {
        c.mEnabledCalled = true;
        Guarded(c, "OnEnable", [&c] { c.OnEnable(); });
    }
}

void Engine::Disable(Component& c) {
    if (!c.mEnabledCalled)
        return;
    c.mEnabledCalled = false;
    Guarded(c, "OnDisable", [&c] { c.OnDisable(); });
}

void Engine::OnActivationChanged(GameObject& object) {
    if (object.activeInHierarchy()) {
        for (size_t i = 0; i < object.mComponents.size(); ++i)
            AwakeAndEnable(*object.mComponents[i]);
    } else {
        StopRoutinesOf(object);
        for (size_t i = 0; i < object.mComponents.size(); ++i)
            Disable(*object.mComponents[i]);
    }
}

void Engine::OnEnabledChanged(Component& component) {
    if (component.mEnabled && component.gameObject().activeInHierarchy())
        AwakeAndEnable(component);
    else
        Disable(component);
}

// ---- scenes ----

Scene& Engine::CreateScene(const std::string& name) {
    mScenes.push_back(std::make_unique<Scene>(name));
    return *mScenes.back();
}

void Engine::UnloadScene(Scene& scene) {
    if (&scene == mKeepAlive)
        return;
    for (GameObject* root : scene.GetRootGameObjects())
        DestroyNow(*root);
    scene.mLoaded = false;
    auto it = std::find_if(mScenes.begin(), mScenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == mScenes.end())
        return;
    std::unique_ptr<Scene> owned = std::move(*it);
    mScenes.erase(it);
    if (mActiveScene == &scene) {
        mActiveScene = nullptr;
        for (const auto& s : mScenes)
            if (s.get() != mKeepAlive)
                mActiveScene = s.get();
    }
    // Objects were moved to the graveyard by DestroyNow; the scene itself can go now.
}

// ---- destruction ----

void Engine::RequestDestroy(Object& object, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        mDelayedDestroys.push_back({object.weak_from_this(), mTime + delaySeconds});
        return;
    }
    if (object.mDestroyPending)
        return;
    object.mDestroyPending = true;
    mDestroyQueue.push_back(object.weak_from_this());
}

void Engine::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children())
        CollectSubtree(child->gameObject(), out);
}

void Engine::DestroyNow(GameObject& object) {
    if (object.IsDestroyed())
        return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        o->mDestroyPending = true;
        StopRoutinesOf(*o);
        for (size_t i = 0; i < o->mComponents.size(); ++i)
            Disable(*o->mComponents[i]);
    }
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->mComponents.size(); ++i) {
            Component& c = *o->mComponents[i];
            if (c.mAwoken && !c.IsDestroyed())
                Guarded(c, "OnDestroy", [&c] { c.OnDestroy(); });
        }
    for (GameObject* o : subtree) {
        for (auto& c : o->mComponents) {
            c->mDestroyPending = true;
            c->mDestroyed = true;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                CancelTimedCalls(*b, nullptr);
        }
        o->mDestroyed = true;
        o->mActiveInHierarchy = false;
    }
    object.transform().DetachFromParent();
    for (GameObject* o : subtree)
        if (Scene* scene = o->mScene)
            if (auto owned = scene->Release(o))
                mGraveyard.push_back(std::move(owned));
}

void Engine::DestroyComponent(Component& component) {
    if (component.IsDestroyed() || dynamic_cast<Transform*>(&component) != nullptr)
        return;
    component.mDestroyPending = true;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        StopRoutines(*b);
        CancelTimedCalls(*b, nullptr);
    }
    Disable(component);
    if (component.mAwoken)
        Guarded(component, "OnDestroy", [&component] { component.OnDestroy(); });
    component.mDestroyed = true;
    auto& list = component.gameObject().mComponents;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        mGraveyard.push_back(std::move(*it));
        list.erase(it);
    }
}

void Engine::RunDestroys() {
    for (size_t i = 0; i < mDelayedDestroys.size();) {
        if (mTime + cTimeEpsilon >= mDelayedDestroys[i].dueTime) {
            if (auto object = mDelayedDestroys[i].object.lock())
                RequestDestroy(*object, 0.0f);
            mDelayedDestroys.erase(mDelayedDestroys.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    while (!mDestroyQueue.empty()) {
        std::vector<std::weak_ptr<Object>> queue;
        queue.swap(mDestroyQueue);
        for (auto& weak : queue) {
            auto object = weak.lock();
            if (!object || object->mDestroyed)
                continue;
            if (auto* go = dynamic_cast<GameObject*>(object.get()))
                DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(object.get()))
                DestroyComponent(*c);
        }
    }
    CompactLists();
}

void Engine::CompactLists() {
    auto dead = [](const Component* c) { return c->IsDestroyed(); };
    mBehaviours.erase(std::remove_if(mBehaviours.begin(), mBehaviours.end(), dead), mBehaviours.end());
    mNewBehaviours.erase(std::remove_if(mNewBehaviours.begin(), mNewBehaviours.end(), dead), mNewBehaviours.end());
    mPendingAwake.erase(std::remove_if(mPendingAwake.begin(), mPendingAwake.end(), dead), mPendingAwake.end());
    mRoutines.erase(std::remove_if(mRoutines.begin(), mRoutines.end(), [](const RunningRoutine& r) { return !r.handle; }),
                    mRoutines.end());
    mGraveyard.clear();
}

// ---- timed calls ----

void Engine::AddTimedCall(Behaviour& owner, std::function<void()> action, float seconds, std::string key) {
    mTimedCalls.push_back({Ref<Behaviour>(&owner), &owner, std::move(action), mTime + seconds, std::move(key)});
}

bool Engine::HasTimedCall(const Behaviour& owner, const std::string& key) const {
    return std::any_of(mTimedCalls.begin(), mTimedCalls.end(),
                       [&](const TimedCall& c) { return c.ownerRaw == &owner && c.key == key && c.action; });
}

void Engine::CancelTimedCalls(const Behaviour& owner, const std::string* key) {
    for (auto& call : mTimedCalls)
        if (call.ownerRaw == &owner && (key == nullptr || call.key == *key))
            call.action = nullptr;
}

void Engine::RunTimedCalls() {
    size_t count = mTimedCalls.size();
    for (size_t i = 0; i < count; ++i) {
        if (!mTimedCalls[i].action || mTime + cTimeEpsilon < mTimedCalls[i].dueTime)
            continue;
        std::function<void()> action = std::move(mTimedCalls[i].action);
        mTimedCalls[i].action = nullptr;
        if (Behaviour* owner = mTimedCalls[i].owner.get())
            Guarded(*owner, "Invoke", action);
    }
    mTimedCalls.erase(std::remove_if(mTimedCalls.begin(), mTimedCalls.end(), [](const TimedCall& c) { return !c.action; }),
                      mTimedCalls.end());
}

// ---- routines ----

RoutineHandle Engine::StartRoutine(Behaviour& owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle)
        return {};
    RunningRoutine running{mNextRoutineId++, Ref<Behaviour>(&owner), &owner, handle, std::make_shared<bool>(false)};
    RoutineHandle result{running.finished, running.id};
    mRoutines.push_back(running);
    ResumeRoutine(mRoutines.back());
    return result;
}

void Engine::ResumeRoutine(RunningRoutine& routine) {
    // Copy what we need: resuming may start other routines and move this entry.
    uint64_t id = routine.id;
    auto handle = routine.handle;
    Behaviour* owner = routine.owner.get();
    auto find = [this, id]() -> RunningRoutine* {
        for (auto& r : mRoutines)
            if (r.id == id)
                return &r;
        return nullptr;
    };
    routine.running = true;
    handle.resume();
    RunningRoutine* self = find();
    if (self == nullptr)
        return;
    self->running = false;
    if (handle.promise().error) {
        try {
            std::rethrow_exception(handle.promise().error);
        } catch (const std::exception& e) {
            if (owner != nullptr)
                LogCallbackError(*owner, "routine", e.what());
        } catch (...) {
            if (owner != nullptr)
                LogCallbackError(*owner, "routine", "unknown exception");
        }
        FinishRoutine(*self);
        return;
    }
    if (handle.done() || self->stopped)
        FinishRoutine(*self);
}

void Engine::FinishRoutine(RunningRoutine& routine) {
    if (routine.running) {
        routine.stopped = true; // destroyed once it suspends
        return;
    }
    if (routine.handle)
        routine.handle.destroy();
    routine.handle = {};
    *routine.finished = true;
}

bool Engine::RoutineReady(RunningRoutine& routine, bool endOfFrame) {
    auto& promise = routine.handle.promise();
    if (std::holds_alternative<EndOfFrame>(promise.wait))
        return endOfFrame;
    if (endOfFrame || promise.suspendedFrame >= mFrameCount)
        return false;
    if (std::holds_alternative<NextFrame>(promise.wait))
        return true;
    if (std::holds_alternative<Seconds>(promise.wait))
        return mTime + cTimeEpsilon >= promise.resumeAt;
    if (auto* until = std::get_if<Until>(&promise.wait))
        return !until->condition || until->condition();
    auto& operation = std::get<std::shared_ptr<AsyncOperation>>(promise.wait);
    return !operation || operation->isDone();
}

void Engine::RunRoutines(bool endOfFrame) {
    size_t count = mRoutines.size();
    for (size_t i = 0; i < count && i < mRoutines.size(); ++i) {
        RunningRoutine& r = mRoutines[i];
        if (!r.handle)
            continue;
        Behaviour* owner = r.owner.get();
        if (r.stopped || owner == nullptr || !owner->gameObject().activeInHierarchy()) {
            FinishRoutine(r);
            continue;
        }
        bool ready = false;
        Guarded(*owner, "routine wait", [&] { ready = RoutineReady(r, endOfFrame); });
        if (ready)
            ResumeRoutine(r);
    }
    mRoutines.erase(std::remove_if(mRoutines.begin(), mRoutines.end(), [](const RunningRoutine& r) { return !r.handle; }),
                    mRoutines.end());
}

void Engine::StopRoutine(uint64_t id) {
    for (auto& r : mRoutines)
        if (r.id == id && r.handle)
            FinishRoutine(r);
}

void Engine::StopRoutines(const Behaviour& owner) {
    for (auto& r : mRoutines)
        if (r.ownerRaw == &owner && r.handle)
            FinishRoutine(r);
}

void Engine::StopRoutinesOf(const GameObject& object) {
    for (auto& r : mRoutines)
        if (r.handle && &r.ownerRaw->gameObject() == &object)
            FinishRoutine(r);
}

} // namespace bf
