#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/scene/Template.h"
#include "shooting/TouchState.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>

namespace bf {

class ProjectileThrow;

/// The shot controller of a level: turns press, drag and release into aiming, previews and
/// launches; owns the four ammunition counts, the selected kind, the laser cooldown, the
/// firing sounds and the defeat test.
class TouchManager : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The ammunition kinds.
    enum class ShootingType { single = 0, four = 1, pierce = 2, laser = 3 };
    /// Execution order of the controller's per-frame input handling (the rig runs before it).
    static constexpr int cExecutionOrder = -100;

    /// Orders the controller's input handling after the rig's.
    TouchManager();

    /// At start, find the launch point by the object name "ShootPoint" instead of `shootMgr`.
    bool useDefaultSetting = false;
    /// Projectile templates: single ball, piercing ball, one ball of the burst, laser bolt.
    std::shared_ptr<const Template> Ball;
    std::shared_ptr<const Template> Bal_Pierce;
    std::shared_ptr<const Template> Ball_Four;
    std::shared_ptr<const Template> Ball_Laserl;
    /// The launch point, carrying the `ProjectileThrow`.
    Ref<GameObject> shootMgr;
    /// The turning part of the cannon.
    Ref<Transform> mCannonRoot;
    /// The selected kind.
    ShootingType mShootingType = ShootingType::single;
    /// Shots left: single and four for this level, pierce and laser stored in the account.
    int mSingleCount = 10;
    int mFourCount = 8;
    int mPierceCount = 0;
    int mLaserCount = 0;
    /// Firing sounds.
    AudioClipPtr mSingleClip;
    AudioClipPtr mSingleClip2;
    AudioClipPtr mFourClip;
    AudioClipPtr mPiercrClip;
    AudioClipPtr mLaserClip;
    /// Played by the structure when a whole block group comes loose.
    AudioClipPtr mUnlockAllClip;
    /// A press is being followed.
    bool mIsMoving = false;
    float throwAngle = 45.0f;
    /// Added to the aimed point to give the point the cannon root looks at.
    glm::vec3 mCannonUpOffset{0.0f, 10.0f, 5.0f};
    /// Seconds of laser cooldown left, and its length.
    float mCurretCd = 0.05f;
    float mCd = 0.05f;

    /// Selects kind `Index` − 1 for an `Index` of 1 to 4; other values are ignored.
    void SetType(int Index);
    /// The last world aim point.
    glm::vec3 MarkPos() const { return markPos; }
    /// True while the laser cooldown runs.
    bool IsCoolingDown() const { return mIsCd; }

    /// A press (the aim point is read from the aim icon; `touchPos` is not used).
    virtual void CheckOperationDown(glm::vec3 touchPos);
    /// A drag step.
    virtual void CheckOperationMove(glm::vec3 touchPos);
    /// A release: spends one unit of the selected kind and fires it.
    virtual void CheckOperationUp(glm::vec3 touchPos);

    /// A new level's shot controller: its referee counts no shots and no loss yet.
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Routine ShootingFour(glm::vec3 touchPos, glm::vec3 lastTarget);
    std::optional<glm::vec3> LastAim() const;
    void LaunchLaser(glm::vec3 aim);
    void CheckHitPosition(glm::vec3 pos);
    ProjectileThrow& Launcher();
    void PlaySound(const AudioClipPtr& clip);
    void ShowOutText();

    glm::vec3 markPos{0.0f};
    Ref<ProjectileThrow> projectileThrow;
    TouchState info = TouchState::Start;
    bool mIsCd = false;
    // markPos holds a point that was really aimed at (it starts at the origin, which is none).
    bool mHasMark = false;
    // The laser of this press has launched at least one bolt, so its release spends a unit.
    bool mLaserFired = false;
};

} // namespace bf
