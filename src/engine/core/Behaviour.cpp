/*
 * Hands timed calls and coroutines to the current Engine with this behaviour as their owner, so an
 * engine must exist when they are used. Only the LateUpdate switch changes state here.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"

namespace bf {

void Behaviour::InvokeAction(std::function<void()> action, float seconds, std::string key) {
    Engine::Current().AddTimedCall(*this, std::move(action), seconds, std::move(key));
}

bool Behaviour::IsInvokingKey(const std::string& key) const { return Engine::Current().HasTimedCall(*this, key); }

void Behaviour::CancelInvokeKey(const std::string& key) { Engine::Current().CancelTimedCalls(*this, &key); }

void Behaviour::SetLateUpdateWanted(bool wanted) {
    const uint8_t unwanted = wanted ? static_cast<uint8_t>(mUnwanted & ~cLateUpdate) : static_cast<uint8_t>(mUnwanted | cLateUpdate);
    if (unwanted == mUnwanted)
        return;
    mUnwanted = unwanted;
    // With no engine the bit is still kept, and BehaviourList::Refresh reads it once the behaviour
    // is registered.
    if (Engine::Exists())
        Engine::Current().OnCallbacksChanged(*this);
}

// A null key means every key; CancelInvokeKey passes the address of one.
void Behaviour::CancelInvoke() { Engine::Current().CancelTimedCalls(*this, nullptr); }

RoutineHandle Behaviour::StartCoroutine(Routine routine) { return Engine::Current().StartRoutine(*this, std::move(routine)); }

void Behaviour::StopCoroutine(const RoutineHandle& handle) { Engine::Current().StopRoutine(handle.id); }

void Behaviour::StopAllCoroutines() { Engine::Current().StopRoutines(*this); }

} // namespace bf
