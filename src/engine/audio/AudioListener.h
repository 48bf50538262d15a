#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bf {

/// The ears of the scene, usually on the main camera. Without one the listener is at the origin
/// looking down +Z.
class AudioListener : public Component {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Degrees off straight ahead at which a sound is heard from one side only; nearer the
    /// middle it pans in proportion. 90 is a pair of ears; a camera sets about the half width
    /// of its view, so what happens at the screen's edge comes from that side.
    float panAngle = 90.0f;

    AudioListener();
    ~AudioListener() override;

    /// The listener that hears: the last enabled one still active, or null.
    static AudioListener* Current();
    /// Pose of the current listener (origin and identity when there is none).
    static glm::vec3 ListenerPosition();
    static glm::quat ListenerRotation();
    /// `panAngle` of the current listener (90 when there is none).
    static float ListenerPanAngle();

    /// The latest enabled listener is the one that hears.
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace bf
