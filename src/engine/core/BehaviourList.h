#pragma once

#include "engine/core/CallbackList.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bf {

class Behaviour;

/// The behaviours the frame loop calls, in callback order: by the execution order of their
/// type (lower first), then in creation order. Runs their Start, Update and LateUpdate, each
/// pass visiting only the behaviours it is due on: started or not, active and enabled, of a
/// type that overrides the callback, not switched off.
class BehaviourList {
public:
    /// Sets the execution order of a type by its name; behaviours made later take it.
    static void SetExecutionOrder(const std::string& typeName, int order) { ExecutionOrders()[typeName] = order; }

    /// Registers a new behaviour; it joins the callback order at the next Start step.
    void Add(Behaviour& behaviour);
    /// Takes in a change of what a registered behaviour is due: it became (in)active or
    /// (dis)abled, started, or switched a callback on or off.
    void Refresh(Behaviour& behaviour);
    /// A behaviour was destroyed; it is dropped before it is freed.
    void OnDestroyed(Behaviour& behaviour);
    /// Calls Start on the active behaviours that have not started yet.
    void RunStarts();
    /// Calls Update on the started, active behaviours.
    void RunUpdates();
    /// Calls LateUpdate on the started, active behaviours.
    void RunLateUpdates();
    /// Drops destroyed behaviours.
    void RemoveDestroyed();
    /// Forgets every behaviour (the engine is going).
    void Clear();
    /// Behaviours in the callback order (those added since the last Start step not yet).
    size_t size() const { return mRegisteredCount; }

private:
    static std::map<std::string, int>& ExecutionOrders();
    void RegisterNew();

    CallbackList mStarts{Behaviour::cStart};
    CallbackList mUpdates{Behaviour::cUpdate};
    CallbackList mLateUpdates{Behaviour::cLateUpdate};
    std::vector<Behaviour*> mNewBehaviours; // added since the last Start step
    size_t mRegisteredCount = 0;
    uint64_t mNextSequence = 1;
    bool mAnyDestroyed = false;
};

} // namespace bf
