#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace bf {

class Collider;
class ParticleSystem;

/// What a projectile does to the structure. A solid ball blasts once, on its first contact
/// with the explosion layers, and disappears; a piercing ball flies on and blasts each time a
/// collider leaves its trigger volume, at most four times, with a short cool-down between.
class BallContrller : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The ammunition kinds, as the shot controller numbers them.
    enum class ShootingType { single = 0, four = 1, pierce = 2, laser = 3 };

    /// Blast radius factor of a solid ball's impact.
    static constexpr float cSolidFactor = 0.5f;
    /// Radius factors of a piercing ball's first and later blasts.
    static constexpr float cFirstPierceFactor = 0.6f;
    static constexpr float cLaterPierceFactor = 0.25f;
    /// Blasts a piercing ball makes at most.
    static constexpr int cMaxPierceBlasts = 4;
    /// The blast pushes from this far behind the ball, on the cannon's side, and this far
    /// below it (metres): blocks go away from the cannon and out from the impact rather than
    /// straight up off a base hit.
    static constexpr float cPushBehind = 2.0f;
    static constexpr float cPushBelow = 0.5f;
    /// The push fades to nothing at this many blast radii from where it pushes from, so every
    /// block the blast frees is thrown, the far ones less.
    static constexpr float cPushReach = 2.0f;
    /// Seconds after a blast until the projectile is destroyed.
    static constexpr float cRetireDelay = 5.0f;
    /// Seconds an explosion sound keeps its pooled source.
    static constexpr float cSoundDelay = 5.0f;

    /// Explosion layers: contacts and exits count only with them; blasts collect only them.
    uint32_t mExpLayer = 0;
    /// Not read.
    uint32_t mEnemy2Layer = 0;
    /// Strength of a blast's explosion force.
    float mForce = 5000.0f;
    /// Not read.
    std::vector<Ref<GameObject>> mExpRangeObj;
    /// Its world position is the blast centre; its world x scale times a factor the radius.
    Ref<Transform> mDamageSphere;
    /// Blasts made so far by a piercing projectile.
    int mBoomNumber = 0;
    /// Seconds left of the running cool-down.
    float mCurretCd = 0.05f;
    /// Length of a cool-down in seconds.
    float mCd = 0.05f;
    /// Ammunition kind: selects the impact effect and the sound.
    ShootingType mShootingType = ShootingType::single;
    /// Explosion sounds of the single ball and of the four-ball burst.
    std::vector<AudioClipPtr> mSingleExpClip;
    std::vector<AudioClipPtr> mFourExpClip;
    /// Piercing: ignores contacts and blasts on trigger exits.
    bool mIsPierce = false;

    /// A cool-down between piercing blasts is running.
    bool IsCd() const { return mIsCd; }

    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerExit(Collider& other) override;

    /// Moves the shared impact effect to the point of impact, plays it and retires the projectile.
    void HitEffect(ParticleSystem* particle);

private:
    // Where the effects go: the struck face ahead of the ball and its outward normal, or the
    // ball itself facing back along its path when the ray meets nothing.
    bool FindImpact(glm::vec3& point, glm::vec3& normal) const;
    void PlayBlastSound(const glm::vec3& position);
    /// Where a blast at `own` pushes from: `cPushBehind` back towards the cannon, `cPushBelow` down.
    glm::vec3 PushCentre(const glm::vec3& own) const;
    void Blast(float factor, bool piercing);

    bool mIsCd = false;
    // Kept between blasts so that a blast allocates nothing for its list of struck colliders.
    std::vector<Collider*> mBlastHits;
};

} // namespace bf
