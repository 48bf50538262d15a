/*
 * Animates an object's scale, rotation, offset and sprite relative to a rest state captured once.
 * Triggers and bools only record what should play; Update advances the pulse time and each bool's
 * position `t` between its poses, and Apply combines them all into the transform. At most one
 * pulse plays at a time, while bools run side by side. Disabling the object jumps everything to
 * its end.
 */
#include "engine/ui/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace bf {

namespace {
// Slow at both ends: 0.25 gives 0.0625 * 2.5 = 0.156, while 0, 0.5 and 1 map to themselves.
float EaseInOut(float t) { return t * t * (3.0f - 2.0f * t); }
} // namespace

void Animator::ConfigureBool(const std::string& name, Pose off, Pose on, float duration) {
    // Configuring a bool again keeps its value and progress; the new poses show at the next Apply.
    BoolState& s = mBools[name];
    s.off = off;
    s.on = on;
    s.duration = duration;
}

void Animator::Awake() { CaptureRest(); }

void Animator::CaptureRest() {
    // The setters also call this, as they may run before Awake. Capturing again later would take
    // an already posed transform for the rest state.
    if (mRestCaptured)
        return;
    mRestCaptured = true;
    mRestScale = transform().localScale();
    mRestEuler = transform().localEulerAngles();
    mAppliedOffset = glm::vec2(0.0f);
}

void Animator::SetTrigger(const std::string& name) {
    CaptureRest();
    if (mPulses.find(name) == mPulses.end())
        mPulses[name] = Pulse{};
    // A new trigger replaces the running pulse, and the same one starts over. Time 0 counts as
    // running; negative means no pulse.
    mActivePulse = name;
    mPulseTime = 0.0f;
}

void Animator::ResetTrigger(const std::string& name) {
    // Cancels only a pulse that no Update has advanced yet; one already moving plays to its end.
    if (mActivePulse == name && mPulseTime == 0.0f)
        mPulseTime = -1.0f;
}

void Animator::SetBool(const std::string& name, bool value) {
    CaptureRest();
    auto it = mBools.find(name);
    if (it == mBools.end()) {
        Pose on;
        on.scale = glm::vec3(1.1f);
        it = mBools.emplace(name, BoolState{Pose{}, on, 0.25f, false, 0.0f}).first;
    }
    it->second.value = value;
    if (!isActiveAndEnabled()) {
        // Inactive objects jump to the pose, so that they show it when they appear.
        it->second.t = value ? 1.0f : 0.0f;
        Apply();
    }
}

bool Animator::GetBool(const std::string& name) const {
    auto it = mBools.find(name);
    // Reports the value last set, even while the transition to it still runs; an unknown name is
    // false.
    return it != mBools.end() && it->second.value;
}

bool Animator::isAnimating() const {
    if (mPulseTime >= 0.0f)
        return true;
    // The exact comparison works because Update clamps `t` to exactly 0 or 1.
    for (const auto& [name, s] : mBools)
        if (s.t != (s.value ? 1.0f : 0.0f))
            return true;
    return false;
}

void Animator::Update() {
    if (!isAnimating())
        return;
    float dt = Time::deltaTime() * speed;
    if (mPulseTime >= 0.0f) {
        mPulseTime += dt;
        auto it = mPulses.find(mActivePulse);
        // The Apply below still runs in this frame and writes the scale without the pulse.
        if (it == mPulses.end() || mPulseTime >= it->second.duration)
            mPulseTime = -1.0f;
    }
    for (auto& [name, s] : mBools) {
        float target = s.value ? 1.0f : 0.0f;
        // With a duration of 0.25 and a frame of 0.05, `t` moves by 0.2, so a full change takes
        // five updates. A duration of 0 or less jumps at once.
        float step = s.duration > 0.0f ? dt / s.duration : 1.0f;
        // Moves from the current `t`, so a bool flipped midway turns back without a jump.
        s.t = s.t < target ? std::min(target, s.t + step) : std::max(target, s.t - step);
    }
    Apply();
}

void Animator::OnDisable() {
    // Finish what runs so that the object does not stay half-pulsed.
    mPulseTime = -1.0f;
    for (auto& [name, s] : mBools)
        s.t = s.value ? 1.0f : 0.0f;
    // Without a captured rest state, the default scale and rotation would overwrite the object's
    // own.
    if (mRestCaptured)
        Apply();
}

// Scale and rotation are computed afresh from the rest state, so nothing accumulates, but changes
// made to them by other code are overwritten. Scales multiply and rotations and offsets add: two
// bools at 1.1 give 1.21.
void Animator::Apply() {
    glm::vec3 scale(1.0f);
    float rotation = 0.0f;
    glm::vec2 offset(0.0f);
    for (auto& [name, s] : mBools) {
        float e = EaseInOut(s.t);
        scale *= glm::mix(s.off.scale, s.on.scale, e);
        rotation += glm::mix(s.off.rotationZ, s.on.rotationZ, e);
        offset += glm::mix(s.off.offset, s.on.offset, e);
        // A sprite cannot be blended, so it switches halfway. When several bools name one, the
        // last in name order wins.
        const std::optional<SpriteId>& sprite = s.t >= 0.5f ? s.on.sprite : s.off.sprite;
        if (sprite)
            if (auto* image = GetComponent<Image>())
                image->sprite = *sprite;
    }
    if (mPulseTime >= 0.0f) {
        auto it = mPulses.find(mActivePulse);
        if (it != mPulses.end() && it->second.duration > 0.0f) {
            // Half a sine wave, rising from 0 to 1 and back: a peak of 1.2 over 0.3 seconds gives
            // 1 + 0.2 * 0.707 = 1.141 at 0.075 seconds.
            float f = std::sin(glm::pi<float>() * std::clamp(mPulseTime / it->second.duration, 0.0f, 1.0f));
            scale *= 1.0f + (it->second.peakScale - 1.0f) * f;
        }
    }
    Transform& t = transform();
    t.SetLocalScale(mRestScale * scale);
    t.SetLocalEulerAngles(mRestEuler + glm::vec3(0.0f, 0.0f, rotation));
    // Only the change of offset is added, so that moves made by other code are kept: going from an
    // offset of 4 to 10 moves the object by 6.
    glm::vec2 delta = offset - mAppliedOffset;
    if (delta != glm::vec2(0.0f)) {
        if (auto* rt = GetComponent<RectTransform>())
            rt->SetAnchoredPosition(rt->anchoredPosition() + delta);
        else
            t.SetLocalPosition(t.localPosition() + glm::vec3(delta, 0.0f));
        mAppliedOffset = offset;
    }
}

void Animator::RegisterType() {
    // Poses and pulses are not scene fields; code sets them through the Configure methods.
    TypeRegistry::Register<Animator>().Field("speed", &Animator::speed);
}

} // namespace bf
