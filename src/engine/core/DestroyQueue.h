#pragma once

#include <memory>
#include <vector>

namespace bf {

class Component;
class ComponentLifecycle;
class GameObject;
class Object;
class RoutineRunner;
class TimedCalls;

/// Destruction of objects and components: requested during the frame (or after a delay of
/// game time), carried out at the end of it, with OnDisable and OnDestroy, their routines
/// stopped and their timed calls cancelled. Destroyed objects stay allocated until the
/// engine's lists are compacted, so a pointer held in a running loop never dangles.
class DestroyQueue {
public:
    DestroyQueue(ComponentLifecycle& lifecycle, RoutineRunner& routines, TimedCalls& timedCalls);

    /// Queues the object for the end of the frame, or for game time `now + delaySeconds`.
    void Request(Object& object, float delaySeconds, double now);
    /// Destroys an object and its children at once.
    void DestroyNow(GameObject& object);
    /// Carries out the destroys due at game time `now`, including those requested meanwhile.
    void Run(double now);
    /// Frees what was destroyed; call once no list holds it any more.
    void FreeDestroyed() { mGraveyard.clear(); }

private:
    struct Delayed {
        std::weak_ptr<Object> object;
        double dueTime;
    };
    void DestroyComponent(Component& component);
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);

    ComponentLifecycle& mLifecycle;
    RoutineRunner& mRoutines;
    TimedCalls& mTimedCalls;
    std::vector<std::weak_ptr<Object>> mQueue;
    std::vector<Delayed> mDelayed;
    std::vector<std::shared_ptr<Object>> mGraveyard;
};

} // namespace bf
