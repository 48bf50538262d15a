#pragma once

#include "engine/core/Behaviour.h"

#include <glm/glm.hpp>

namespace bf {

class GameObject;

/// A short shake of the object it sits on (a camera): kicks add strength, which falls back to
/// zero on the game clock; the object returns exactly to where it stood.
class CameraShake : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Off for players who ask for reduced motion; where the game reads that choice (the
    /// blasts leave out their flash too).
    static bool sReducedMotion;

    /// The shake on `object`, added when it has none.
    static CameraShake& On(GameObject& object);

    /// Seconds a kick of full strength takes to die away.
    float duration = 0.35f;
    /// Largest offset in world units, at full strength.
    float amplitude = 0.22f;
    /// Wobbles per second.
    float frequency = 19.0f;

    /// Adds `strength` (0..1; the total is held at 1).
    void Kick(float strength);
    /// Strength left, 0..1.
    float strength() const { return mStrength; }
    /// Offset applied to the object's local position this frame.
    const glm::vec3& offset() const { return mApplied; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    void Apply(const glm::vec3& offset);

    float mStrength = 0.0f;
    float mPhase = 0.0f;
    glm::vec3 mApplied{0.0f};
    glm::vec3 mRest{0.0f};
};

} // namespace bf
