#include "structure/BallContrller.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/TypeRegistry.h"
#include "services/AudioManager.h"
#include "services/VibrateManager.h"
#include "shooting/PlayerControl.h"
#include "engine/core/Require.h"
#include "shooting/UtilityManager.h"
#include "structure/BlastEffects.h"
#include "structure/HitBox.h"
#include "structure/ModelContrller.h"

namespace bf {

namespace {
constexpr float cSoundHold = 5.0f; // the pooled sound object stays reserved this long
constexpr float cEffectRayBack = 2.0f;
constexpr float cEffectRayLength = 500.0f;
const glm::vec4 cUnknownBlockColour{0.6f, 0.58f, 0.55f, 1.0f};
} // namespace

void BallContrller::Update() {
    if (!mIsCd)
        return;
    mCurretCd -= Time::deltaTime();
    if (mCurretCd < 0.0f) {
        mIsCd = false;
        mCurretCd = mCd;
    }
}

void BallContrller::OnCollisionEnter(const Collision& collision) {
    if (mIsPierce)
        return;
    // Retired in an earlier contact of the same step: a solid ball blasts once.
    if (!gameObject().activeInHierarchy() || gameObject().IsDestroyPending())
        return;
    if (collision.collider == nullptr || !UtilityManager::IsInLayerMask(collision.collider->gameObject(), mExpLayer))
        return;
    Blast(cSolidFactor, false);
}

void BallContrller::OnTriggerExit(Collider& other) {
    if (!mIsPierce || mBoomNumber > cMaxPierceBlasts - 1 || mIsCd)
        return;
    if (UtilityManager::IsInLayerMask(other.gameObject(), mExpLayer))
        Blast(mBoomNumber == 0 ? cFirstPierceFactor : cLaterPierceFactor, true);
    mIsCd = true;
}

void BallContrller::Blast(float factor, bool piercing) {
    Transform& sphere = *mDamageSphere;
    const glm::vec3 centre = sphere.position();
    const float radius = sphere.lossyScale().x * factor;
    const glm::vec3 own = transform().position();
    const glm::vec3 push = PushCentre(own);
    glm::vec4 struck = cUnknownBlockColour;
    bool coloured = false;
    {
        // Blocks leave the structure's list in one pass at the end of the blast.
        ModelContrller::Batch batch(ModelContrller::mInstance);
        Physics::OverlapSphere(centre, radius, mBlastHits, mExpLayer);
        for (Collider* collider : mBlastHits) {
            Rigidbody* body = collider->attachedRigidbody();
            if (body == nullptr)
                continue;
            HitBox* block = collider->gameObject().GetComponent<HitBox>();
            body->SetConstraints(RigidbodyConstraints::None);
            if (block != nullptr)
                block->SetBodyKinematic(*body, false);
            else
                body->SetKinematic(false);
            body->AddExplosionForce(mForce, push, radius * cPushReach);
            if (block != nullptr)
                block->Unlock();
            if (!coloured && block != nullptr)
                if (auto* mesh = collider->gameObject().GetComponent<MeshRenderer>()) {
                    struck = mesh->color;
                    coloured = true;
                }
        }
    }
    if (BlastEffects::mInstance != nullptr) {
        glm::vec3 point, normal;
        FindImpact(point, normal);
        BlastEffects::mInstance->Blast(point, normal, struck, radius);
    }
    if (piercing)
        ++mBoomNumber;

    PlayerControl& rig = Require(PlayerControl::mInstance, "PlayerControl");
    Ref<ParticleSystem> effect;
    switch (mShootingType) {
    case ShootingType::single: effect = rig.mParticleSystem_single; break;
    case ShootingType::four: effect = rig.mParticleSystem_four; break;
    case ShootingType::pierce: effect = rig.mParticleSystem_pierce; break;
    case ShootingType::laser: effect = rig.mParticleSystem_laser; break;
    }
    if (effect)
        HitEffect(effect.get());

    if (VibrateManager::mInstance != nullptr)
        VibrateManager::mInstance->VibrateHeavy();
    PlayBlastSound(piercing ? rig.transform().position() : own);
}

glm::vec3 BallContrller::PushCentre(const glm::vec3& own) const {
    if (PlayerControl::mInstance == nullptr)
        return own;
    glm::vec3 away = own - PlayerControl::mInstance->transform().position();
    away.y = 0.0f;
    const float length = glm::length(away);
    const glm::vec3 below(0.0f, cPushBelow, 0.0f);
    return length > 1e-4f ? own - away / length * cPushBehind - below : own - below;
}

void BallContrller::PlayBlastSound(const glm::vec3& position) {
    if (AudioManager::mInstance == nullptr)
        return;
    const std::vector<AudioClipPtr>* clips = nullptr;
    if (mShootingType == ShootingType::single)
        clips = &mSingleExpClip;
    else if (mShootingType == ShootingType::four)
        clips = &mFourExpClip;
    if (clips == nullptr || clips->empty())
        return; // piercing and laser blasts are silent
    const AudioClipPtr& clip = (*clips)[static_cast<size_t>(Random::Range(0, static_cast<int>(clips->size())))];
    AudioManager::mInstance->PlayAudio(clip, position, cSoundHold);
}

bool BallContrller::FindImpact(glm::vec3& point, glm::vec3& normal) const {
    const glm::vec3 position = transform().position();
    const glm::vec3 forward = transform().forward();
    point = position;
    normal = -forward;
    RaycastHit hit;
    if (!Physics::Raycast(position - cEffectRayBack * forward, forward, hit, cEffectRayLength, mExpLayer))
        return false;
    point = hit.point;
    normal = hit.normal;
    return true;
}

void BallContrller::HitEffect(ParticleSystem* particle) {
    Transform& effect = Require(particle, "particle").transform();
    glm::vec3 point, normal;
    FindImpact(point, normal);
    effect.SetPosition(point);
    effect.LookAt(point + normal);
    particle->Play();
    if (!mIsPierce)
        gameObject().SetActive(false);
    Object::Destroy(&gameObject(), cRetireDelay);
}

void BallContrller::RegisterType() {
    using Kind = BallContrller::ShootingType;
    EnumNames<Kind>::Set({{"single", Kind::single}, {"four", Kind::four}, {"pierce", Kind::pierce}, {"laser", Kind::laser}});
    TypeRegistry::Register<BallContrller>("BallContrller")
        .Field("mExpLayer", &BallContrller::mExpLayer)
        .Field("mEnemy2Layer", &BallContrller::mEnemy2Layer)
        .Field("mForce", &BallContrller::mForce)
        .Field("mExpRangeObj", &BallContrller::mExpRangeObj)
        .Field("mDamageSphere", &BallContrller::mDamageSphere)
        .Field("mBoomNumber", &BallContrller::mBoomNumber)
        .Field("mCurretCd", &BallContrller::mCurretCd)
        .Field("mCd", &BallContrller::mCd)
        .Field("mShootingType", &BallContrller::mShootingType)
        .Field("mSingleExpClip", &BallContrller::mSingleExpClip)
        .Field("mFourExpClip", &BallContrller::mFourExpClip)
        .Field("mIsPierce", &BallContrller::mIsPierce);
}

} // namespace bf
