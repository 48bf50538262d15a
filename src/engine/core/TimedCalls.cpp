/*
 * Keeps delayed calls in one list in the order they were added and runs those that are due.
 * Running or cancelling a call empties its action but leaves the entry in place until the end of
 * Run, so indices stay valid while callbacks add or cancel calls.
 */
#include "engine/core/TimedCalls.h"

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/FrameClock.h"

#include <algorithm>

namespace bf {

void TimedCalls::Add(Behaviour& owner, std::function<void()> action, double dueTime, std::string key) {
    mCalls.push_back({Ref<Behaviour>(&owner), &owner, std::move(action), dueTime, std::move(key)});
}

bool TimedCalls::Has(const Behaviour& owner, const std::string& key) const {
    return std::any_of(mCalls.begin(), mCalls.end(), [&](const Call& c) { return c.ownerRaw == &owner && c.key == key && c.action; });
}

void TimedCalls::Cancel(const Behaviour& owner, const std::string* key) {
    for (auto& call : mCalls)
        if (call.ownerRaw == &owner && (key == nullptr || call.key == *key))
            call.action = nullptr;
}

void TimedCalls::Run(double now) {
    // Taken before the loop, so a call added by a callback waits for a later Run even if it is
    // already due.
    size_t count = mCalls.size();
    for (size_t i = 0; i < count; ++i) {
        if (!mCalls[i].action || now + FrameClock::cTimeEpsilon < mCalls[i].dueTime)
            continue;
        // Moved out first, because a callback that adds calls may reallocate mCalls.
        std::function<void()> action = std::move(mCalls[i].action);
        mCalls[i].action = nullptr;
        if (Behaviour* owner = mCalls[i].owner.get())
            CallbackGuard::Run(*owner, "Invoke", action);
    }
    mCalls.erase(std::remove_if(mCalls.begin(), mCalls.end(), [](const Call& c) { return !c.action; }), mCalls.end());
}

} // namespace bf
