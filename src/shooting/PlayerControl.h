#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Template.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace bf {

class TouchManager;

/// The battle rig of a level: moves the aim icon with the pointer (kept on the screen) and is
/// the meeting point through which the level's other parts find the shot controller, the
/// impact effects and the straight preview's layer mask.
class PlayerControl : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The rig of the loaded level; set by the constructor, cleared when destroyed.
    static PlayerControl* mInstance;

    /// Becomes the rig of the level and orders its input handling before the shot controller's.
    PlayerControl();
    ~PlayerControl() override;

    /// The level camera (the main camera when not set).
    Ref<Camera> mCamera;
    /// Local position and Euler angles of the rig when it was created.
    glm::vec3 mOriPosition{0.0f};
    glm::vec3 mOriAngle{0.0f};
    /// Copied from the cannon by `PlayerCannon::UpdateCannonInfo`.
    std::shared_ptr<const Template> mBallTemplate;
    Ref<Transform> mFirePoint;
    /// Kept for scene data.
    float mSpeed = 20.0f;
    /// The shared impact effects of the four ammunition kinds.
    Ref<ParticleSystem> mParticleSystem_single;
    Ref<ParticleSystem> mParticleSystem_four;
    Ref<ParticleSystem> mParticleSystem_pierce;
    Ref<ParticleSystem> mParticleSystem_laser;
    /// The level's shot controller.
    Ref<TouchManager> mTouchManager;
    /// Layers the straight preview's ray can stop on (bit n = layer n).
    uint32_t mCheckLayer = 0;
    /// A press is being followed.
    bool mIsMoving = false;
    /// Offset of the icon from the pointer: zero after a press, moved by the edge clamping.
    glm::vec3 mAimOffset{0.0f};
    /// The aim icon, on a screen-space canvas: its position is the aim point in pixels.
    Ref<GameObject> mAimIcon;
    /// Kept for scene data.
    Ref<Transform> mAimTransform;
    bool mIsMoveBack = true;
    /// The last pointer position handed to the rig, not clamped.
    glm::vec3 mLastPos{0.0f};
    /// Kept for scene data.
    Ref<ParticleSystem> mCannonFireParticle;

    /// A press at a screen position (pixels): puts the icon there.
    virtual void CheckOperationDown(glm::vec3 screen_position);
    /// A drag: puts the icon at the position clamped to the screen.
    virtual void CheckOperationMove(glm::vec3 screen_position);
    /// A release: hides the icon.
    virtual void CheckOperationUp(glm::vec3 screen_position);

    void Awake() override;
    void Update() override;

private:
    void ShowSteeredAim();

    glm::vec3 mTarget{0.0f};
    bool mShowingSteeredAim = false; // the icon is up for the keys' aim point, not for a press
    glm::vec3 mAutoFirePosition{0.0f};
};

} // namespace bf
