#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

namespace bf {

class Behaviour;
class GameObject;

/// The running routines of all behaviours: resumes each once its wait is over, at the
/// routine step or at the end of the frame, and stops those whose owner is gone or inactive.
class RoutineRunner {
public:
    /// Starts a routine of `owner` and runs it at once up to its first wait.
    RoutineHandle Start(Behaviour& owner, Routine routine);
    /// Stops the routine of that id (from its handle).
    void Stop(uint64_t id);
    /// Stops every routine of the behaviour.
    void StopAll(const Behaviour& owner);
    /// Stops every routine of the behaviours on the object.
    void StopAllOn(const GameObject& object);
    /// Resumes the routines whose wait is over in frame `frameCount` at game time `time`:
    /// the end-of-frame waits with `endOfFrame`, the others without.
    void Run(bool endOfFrame, int frameCount, double time);
    /// Forgets the finished routines.
    void RemoveFinished();
    /// Destroys every routine unfinished (the engine is going).
    void Clear();

private:
    struct Running {
        uint64_t id;
        Ref<Behaviour> owner;
        const Behaviour* ownerRaw;
        std::coroutine_handle<Routine::promise_type> handle; // null once finished
        std::shared_ptr<bool> finished;
        bool stopped = false;
        bool running = false;
    };
    bool Ready(Running& routine, bool endOfFrame, int frameCount, double time);
    void Resume(Running& routine);
    void Finish(Running& routine);
    Running* Find(uint64_t id);

    std::vector<Running> mRoutines;
    uint64_t mNextId = 1;
};

} // namespace bf
