#include "engine/core/RoutineRunner.h"

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace bf {

RoutineHandle RoutineRunner::Start(Behaviour& owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle)
        return {};
    Running running{mNextId++, Ref<Behaviour>(&owner), &owner, handle, std::make_shared<bool>(false)};
    RoutineHandle result{running.finished, running.id};
    mRoutines.push_back(running);
    Resume(mRoutines.back());
    return result;
}

RoutineRunner::Running* RoutineRunner::Find(uint64_t id) {
    for (auto& r : mRoutines)
        if (r.id == id)
            return &r;
    return nullptr;
}

void RoutineRunner::Resume(Running& routine) {
    // Copy what we need: resuming may start other routines and move this entry.
    uint64_t id = routine.id;
    auto handle = routine.handle;
    Behaviour* owner = routine.owner.get();
    routine.running = true;
    handle.resume();
    Running* self = Find(id);
    if (self == nullptr)
        return;
    self->running = false;
    if (handle.promise().error) {
        try {
            std::rethrow_exception(handle.promise().error);
        } catch (const std::exception& e) {
            if (owner != nullptr)
                CallbackGuard::LogError(*owner, "routine", e.what());
        } catch (...) {
            if (owner != nullptr)
                CallbackGuard::LogError(*owner, "routine", "unknown exception");
        }
        Finish(*self);
        return;
    }
    if (handle.done() || self->stopped)
        Finish(*self);
}

void RoutineRunner::Finish(Running& routine) {
    if (routine.running) {
        routine.stopped = true; // destroyed once it suspends
        return;
    }
    if (routine.handle)
        routine.handle.destroy();
    routine.handle = {};
    *routine.finished = true;
}

bool RoutineRunner::Ready(Running& routine, bool endOfFrame, int frameCount, double time) {
    auto& promise = routine.handle.promise();
    if (std::holds_alternative<EndOfFrame>(promise.wait))
        return endOfFrame;
    if (endOfFrame || promise.suspendedFrame >= frameCount)
        return false;
    if (std::holds_alternative<NextFrame>(promise.wait))
        return true;
    if (std::holds_alternative<Seconds>(promise.wait))
        return time + FrameClock::cTimeEpsilon >= promise.resumeAt;
    if (auto* until = std::get_if<Until>(&promise.wait))
        return !until->condition || until->condition();
    auto& operation = std::get<std::shared_ptr<AsyncOperation>>(promise.wait);
    return !operation || operation->isDone();
}

void RoutineRunner::Run(bool endOfFrame, int frameCount, double time) {
    size_t count = mRoutines.size();
    for (size_t i = 0; i < count && i < mRoutines.size(); ++i) {
        Running& r = mRoutines[i];
        if (!r.handle)
            continue;
        Behaviour* owner = r.owner.get();
        if (r.stopped || owner == nullptr || !owner->gameObject().activeInHierarchy()) {
            Finish(r);
            continue;
        }
        bool ready = false;
        CallbackGuard::Run(*owner, "routine wait", [&] { ready = Ready(r, endOfFrame, frameCount, time); });
        if (ready)
            Resume(r);
    }
    RemoveFinished();
}

void RoutineRunner::RemoveFinished() {
    mRoutines.erase(std::remove_if(mRoutines.begin(), mRoutines.end(), [](const Running& r) { return !r.handle; }), mRoutines.end());
}

void RoutineRunner::Clear() {
    for (auto& routine : mRoutines)
        if (routine.handle)
            routine.handle.destroy();
    mRoutines.clear();
}

void RoutineRunner::Stop(uint64_t id) {
    for (auto& r : mRoutines)
        if (r.id == id && r.handle)
            Finish(r);
}

void RoutineRunner::StopAll(const Behaviour& owner) {
    for (auto& r : mRoutines)
        if (r.ownerRaw == &owner && r.handle)
            Finish(r);
}

void RoutineRunner::StopAllOn(const GameObject& object) {
    for (auto& r : mRoutines)
        if (r.handle && &r.ownerRaw->gameObject() == &object)
            Finish(r);
}

} // namespace bf
