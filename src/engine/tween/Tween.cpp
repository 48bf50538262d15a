/*
 * Builds each tween as a shared TweenState whose `begin` and `apply` closures read and write the
 * animated value, then hands it to the TweenSystem, which steps it. A TweenHandle keeps only a
 * weak pointer, so each setter locks it first and does nothing once the state is gone. Ending a
 * tween sets `finished`; the system drops it from its list at the end of a step. Kills and queries
 * by id walk a snapshot of the live tweens.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenState.h"
#include "engine/tween/TweenSystem.h"

#include <memory>

namespace bf {

namespace {

// The handle is made before the state is moved away. Instance() throws when no system is
// installed, so starting a tween needs one, while queries and kills do not.
TweenHandle Start(std::shared_ptr<TweenState> state) {
    TweenHandle handle(state);
    TweenSystem::Instance().Add(std::move(state));
    return handle;
}

// Ends a tween now; with `complete` it first jumps to its end value and calls back.
void Finish(TweenState& tween, bool complete) {
    // Ending twice does nothing, so a tween cannot call back a second time.
    if (tween.finished)
        return;
    // Set before the callbacks below, so that one that kills this same tween returns at the check
    // above.
    tween.finished = true;
    // With the owner destroyed, even a completing kill writes nothing and calls nothing.
    if (!complete || (tween.hasOwner && !tween.owner))
        return;
    // A tween killed during its delay has not read its start value yet, so `begin` runs here
    // first, as it would in a step.
    if (!tween.started) {
        tween.started = true;
        if (tween.begin && !TweenGuarded(tween, "start", tween.begin))
            return;
    }
    // When the final write throws, OnComplete is not run.
    if (!TweenGuarded(tween, "update", [&] { tween.apply(1.0f); }))
        return;
    if (tween.complete)
        TweenGuarded(tween, "OnComplete", tween.complete);
}

// Liveness is checked as each tween is reached, so one killed by an earlier callback is skipped.
template <typename F>
void ForEachLive(F&& f) {
    if (!TweenSystem::Exists())
        return;
    // A copy: completing a tween may start or kill others.
    auto tweens = TweenSystem::Instance().All();
    for (auto& t : tweens)
        if (t->alive())
            f(*t);
}

} // namespace

TweenHandle& TweenHandle::SetId(const std::string& id) {
    if (auto s = mState.lock())
        s->id = id;
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto s = mState.lock())
        s->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto s = mState.lock())
        s->complete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Ignored once started: elapsed time includes the delay, so a later change would make the
    // tween jump. Negative delays become 0.
    if (auto s = mState.lock(); s && !s->started)
        s->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(Object* owner) {
    if (auto s = mState.lock()) {
        // The flag tells a tween without an owner from one whose owner was destroyed, since the
        // reference is false in both cases.
        s->hasOwner = owner != nullptr;
        s->owner = Ref<Object>(owner);
    }
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (auto s = mState.lock())
        Finish(*s, complete);
}

bool TweenHandle::IsActive() const {
    auto s = mState.lock();
    return s && s->alive();
}

TweenHandle Tween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    auto state = std::make_shared<TweenState>();
    state->duration = duration;
    // Shared by both closures: `begin` stores the start value here when the delay is over and
    // `apply` reads it at each step.
    auto start = std::make_shared<float>(0.0f);
    state->begin = [start, getter = std::move(getter)] { *start = getter(); };
    // From 2 to 10, a fraction of 0.25 writes 2 + 8 * 0.25 = 4. At 1 the end value itself is
    // written, free of rounding error.
    state->apply = [start, endValue, setter = std::move(setter)](float f) {
        setter(f >= 1.0f ? endValue : *start + (endValue - *start) * f);
    };
    return Start(std::move(state));
}

TweenHandle Tween::Move(Transform& transform, const glm::vec3& worldPosition, float duration) {
    auto state = std::make_shared<TweenState>();
    state->duration = duration;
    state->hasOwner = true;
    // The owner check keeps the closures below from using a destroyed transform; SetTarget on the
    // returned handle replaces this owner.
    state->owner = Ref<Object>(&transform.gameObject());
    Ref<Transform> target(&transform);
    auto start = std::make_shared<glm::vec3>(0.0f);
    state->begin = [start, target] { *start = target->position(); };
    state->apply = [start, target, worldPosition](float f) {
        target->SetPosition(f >= 1.0f ? worldPosition : *start + (worldPosition - *start) * f);
    };
    return Start(std::move(state));
}

int Tween::Kill(const std::string& id, bool complete) {
    int count = 0;
    // Tweens started by a callback during this walk are not in the snapshot, so they keep running
    // even with the same id.
    ForEachLive([&](TweenState& t) {
        if (t.id == id && t.alive()) {
            Finish(t, complete);
            ++count;
        }
    });
    return count;
}

bool Tween::IsTweening(const std::string& id) {
    bool found = false;
    ForEachLive([&](TweenState& t) { found = found || t.id == id; });
    return found;
}

int Tween::activeCount() {
    int count = 0;
    ForEachLive([&](TweenState&) { ++count; });
    return count;
}

void Tween::KillAll() {
    // Only marks the tweens, so neither a final write nor OnComplete happens.
    ForEachLive([](TweenState& t) { t.finished = true; });
}

} // namespace bf
