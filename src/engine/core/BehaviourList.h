#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bf {

class Behaviour;

/// The behaviours the frame loop calls, in callback order: by the execution order of their
/// type (lower first), then in creation order. Runs their Start, Update and LateUpdate.
class BehaviourList {
public:
    /// Sets the execution order of a type by its name; behaviours made later take it.
    static void SetExecutionOrder(const std::string& typeName, int order) { ExecutionOrders()[typeName] = order; }

    /// Registers a new behaviour; it joins the callback order at the next Start step.
    void Add(Behaviour& behaviour);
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
    size_t size() const { return mBehaviours.size(); }

private:
    static std::map<std::string, int>& ExecutionOrders();
    void Sort();

    std::vector<Behaviour*> mBehaviours;    // sorted by (execution order, sequence)
    std::vector<Behaviour*> mNewBehaviours; // added since the last sort
    uint64_t mNextSequence = 1;
};

} // namespace bf
