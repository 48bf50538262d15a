#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Sprites.h"

#include <glm/glm.hpp>

#include <map>
#include <optional>
#include <string>

namespace bf {

/// A light animator for UI and scene objects. A trigger plays a short scale pulse; a bool
/// moves the object between two poses (scale, rotation, offset and optionally the sprite
/// of its image). Parameters not configured get a default pulse (trigger) or a pop to
/// 1.1x scale (bool) so that scene data can name any parameter.
class Animator : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// A look of the object relative to its rest state.
    struct Pose {
        glm::vec3 scale{1.0f};           ///< multiplied with the rest scale
        float rotationZ = 0.0f;          ///< degrees about the local Z axis
        glm::vec2 offset{0.0f};          ///< moved from the rest position (local units)
        std::optional<SpriteId> sprite;  ///< sprite of the object's Image in this pose
    };
    struct Pulse {
        float peakScale = 1.2f;  ///< scale at the middle of the pulse
        float duration = 0.3f;   ///< seconds
    };

    /// Shapes the pulse a trigger plays.
    void ConfigureTrigger(const std::string& name, Pulse pulse) { mPulses[name] = pulse; }
    /// Shapes the two poses of a bool and the seconds it takes between them.
    void ConfigureBool(const std::string& name, Pose off, Pose on, float duration = 0.25f);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    /// Playback speed multiplier.
    float speed = 1.0f;
    /// True while a pulse or a bool transition runs.
    bool isAnimating() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    struct BoolState {
        Pose off;
        Pose on;
        float duration = 0.25f;
        bool value = false;
        float t = 0.0f; // 0: off pose, 1: on pose
    };
    void Apply();
    void CaptureRest();

    std::map<std::string, Pulse> mPulses;
    std::map<std::string, BoolState> mBools;
    std::string mActivePulse;
    float mPulseTime = -1.0f;
    bool mRestCaptured = false;
    glm::vec3 mRestScale{1.0f};
    glm::vec3 mRestEuler{0.0f};
    glm::vec2 mAppliedOffset{0.0f};
};

} // namespace bf
