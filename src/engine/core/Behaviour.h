#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <concepts>
#include <cstdint>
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
    /// The frame callbacks, as bits of a mask.
    static constexpr uint8_t cStart = 1;
    static constexpr uint8_t cUpdate = 2;
    static constexpr uint8_t cLateUpdate = 4;
    static constexpr uint8_t cAllCallbacks = cStart | cUpdate | cLateUpdate;

    Behaviour() { mIsBehaviour = true; }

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
    /// Whether the frame loop calls this behaviour's LateUpdate (yes unless switched off): one
    /// whose after-update work another does switches it off and costs the loop nothing.
    void SetLateUpdateWanted(bool wanted);
    bool lateUpdateWanted() const { return (mUnwanted & cLateUpdate) == 0; }

    /// The frame callbacks that T overrides; a type whose override cannot be seen counts as overriding.
    template <typename T>
    static constexpr uint8_t CallbacksOf() {
        uint8_t mask = 0;
        if constexpr (!requires { { &T::Start } -> std::same_as<void (Behaviour::*)()>; })
            mask |= cStart;
        if constexpr (!requires { { &T::Update } -> std::same_as<void (Behaviour::*)()>; })
            mask |= cUpdate;
        if constexpr (!requires { { &T::LateUpdate } -> std::same_as<void (Behaviour::*)()>; })
            mask |= cLateUpdate;
        return mask;
    }
    /// Tells the frame loop which callbacks `behaviour`, made as exactly a T, overrides; those
    /// it does not override are never visited (without this, all are).
    template <typename T>
    static void NoteCallbacks(T& behaviour) { static_cast<Behaviour&>(behaviour).mOverrides = CallbacksOf<T>(); }

    /// Cancels every pending timed call of this behaviour.
    void CancelInvoke();

    /// Starts a routine owned by this behaviour; it runs at once up to its first wait.
    /// It stops when the behaviour is destroyed or its object deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

private:
    friend class BehaviourList;
    friend class CallbackList;
    template <typename F>
    static std::string OpKey(F op) {
        std::string key(sizeof(op), '\0');
        std::memcpy(key.data(), &op, sizeof(op));
        return key;
    }
    void InvokeAction(std::function<void()> action, float seconds, std::string key);
    bool IsInvokingKey(const std::string& key) const;
    void CancelInvokeKey(const std::string& key);

    // Read by the frame loop on every visit: kept together, next to the object's start.
    bool mStarted = false;
    bool mRegistered = false; // in the callback order (from the Start step after it was made)
    uint8_t mOverrides = cAllCallbacks;
    uint8_t mUnwanted = 0;    // callbacks switched off for this instance
    uint8_t mWants = 0;       // the callbacks the loop calls on it now, kept by BehaviourList
    uint8_t mListed = 0;      // which callback lists hold it, kept by CallbackList
    int mExecutionOrder = 0;
    uint64_t mSequence = 0;
};

} // namespace bf
