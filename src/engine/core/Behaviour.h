#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <cstring>
#include <functional>
#include <string>

namespace bf {

class Collider;
struct Collision;

/// A scripted component: the frame loop calls `Start`, `Update`, `LateUpdate` and the physics
/// callbacks on it while it is active and enabled.
class Behaviour : public Component {
public:
    /// Before the first `Update` of this behaviour (the frame after it was created).
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    /// Contact began with another collider; at least one of the two bodies is dynamic.
    virtual void OnCollisionEnter(const Collision& collision) {}
    /// A collider started overlapping a trigger (this one's or the other's).
    virtual void OnTriggerEnter(Collider& other) {}
    /// A collider stopped overlapping a trigger.
    virtual void OnTriggerExit(Collider& other) {}

    /// Calls `op` on this behaviour after `seconds` of game time; cancelled when it is destroyed.
    template <typename T>
    void Invoke(void (T::*op)(), float seconds) {
        T* self = static_cast<T*>(this);
        InvokeAction([self, op] { (self->*op)(); }, seconds, OpKey(op));
    }
    /// True while a timed call of `op` is pending.
    template <typename T>
    bool IsInvoking(void (T::*op)()) const { return IsInvokingKey(OpKey(op)); }
    /// Cancels the pending timed calls of `op`.
    template <typename T>
    void CancelInvoke(void (T::*op)()) { CancelInvokeKey(OpKey(op)); }
    /// Cancels every pending timed call of this behaviour.
    void CancelInvoke();

    /// Starts a routine owned by this behaviour; it runs at once up to its first wait.
    /// It stops when the behaviour is destroyed or its object deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

private:
    friend class BehaviourList;
    template <typename F>
    static std::string OpKey(F op) {
        std::string key(sizeof(op), '\0');
        std::memcpy(key.data(), &op, sizeof(op));
        return key;
    }
    void InvokeAction(std::function<void()> action, float seconds, std::string key);
    bool IsInvokingKey(const std::string& key) const;
    void CancelInvokeKey(const std::string& key);

    bool mStarted = false;
    bool mStartQueued = false;
    int mExecutionOrder = 0;
    uint64_t mSequence = 0;
};

} // namespace bf
