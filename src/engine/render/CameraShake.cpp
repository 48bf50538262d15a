#include "engine/render/CameraShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace bf {

bool CameraShake::sReducedMotion = false;

CameraShake& CameraShake::On(GameObject& object) {
    if (auto* shake = object.GetComponent<CameraShake>())
        return *shake;
    return *object.AddComponent<CameraShake>();
}

void CameraShake::Kick(float strength) {
    if (sReducedMotion || strength <= 0.0f)
        return;
    mStrength = std::min(1.0f, mStrength + strength);
}

void CameraShake::LateUpdate() {
    if (mStrength <= 0.0f && mApplied == glm::vec3(0.0f))
        return;
    float dt = Time::deltaTime();
    mStrength = std::max(0.0f, mStrength - dt / std::max(duration, 1e-3f));
    mPhase += dt * frequency * glm::two_pi<float>();
    // Squared strength: a hard jolt that settles softly. Unrelated rates per axis look less mechanical.
    float size = amplitude * mStrength * mStrength;
    glm::vec3 local(std::sin(mPhase), std::sin(mPhase * 1.31f + 1.7f), 0.4f * std::sin(mPhase * 0.77f + 0.6f));
    Apply(transform().localRotation() * local * size);
}

void CameraShake::OnDisable() { Apply(glm::vec3(0.0f)); }

void CameraShake::Apply(const glm::vec3& offset) {
    Transform& t = transform();
    // Whoever moved the object meanwhile moved its resting place.
    if (mApplied == glm::vec3(0.0f) || t.localPosition() != mRest + mApplied)
        mRest = t.localPosition() - mApplied;
    mApplied = offset;
    t.SetLocalPosition(mRest + offset);
}

void CameraShake::RegisterType() {
    TypeRegistry::Register<CameraShake>()
        .Field("duration", &CameraShake::duration)
        .Field("amplitude", &CameraShake::amplitude)
        .Field("frequency", &CameraShake::frequency);
}

} // namespace bf
