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

    AudioListener();
    ~AudioListener() override;

    /// The listener that hears: the last enabled one still active, or null.
    static AudioListener* Current();
    /// Pose of the current listener (origin and identity when there is none).
    static glm::vec3 ListenerPosition();
    static glm::quat ListenerRotation();

    /// The latest enabled listener is the one that hears.
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace bf
