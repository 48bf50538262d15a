#pragma once

#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace bf {

class Behaviour;

/// Calls of a behaviour's own members after a delay of game time (`Invoke`); a call whose
/// behaviour is gone does not run.
class TimedCalls {
public:
    /// Queues `action` of `owner` for game time `dueTime`; `key` names it for lookups.
    void Add(Behaviour& owner, std::function<void()> action, double dueTime, std::string key);
    /// True while a call of `key` of `owner` is pending.
    bool Has(const Behaviour& owner, const std::string& key) const;
    /// Cancels the owner's calls of `key`, or all of them when `key` is null.
    void Cancel(const Behaviour& owner, const std::string* key);
    /// Runs the calls due at game time `now`, in the order they were queued; calls queued
    /// meanwhile wait for the next frame.
    void Run(double now);
    /// Drops every pending call.
    void Clear() { mCalls.clear(); }

private:
    struct Call {
        Ref<Behaviour> owner;
        const Behaviour* ownerRaw;
        std::function<void()> action; // null once run or cancelled
        double dueTime;
        std::string key;
    };
    std::vector<Call> mCalls;
};

} // namespace bf
