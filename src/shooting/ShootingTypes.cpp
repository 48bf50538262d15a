#include "shooting/ShootingTypes.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/TypeRegistry.h"
#include "shooting/Canon.h"
#include "shooting/DrawShpere.h"
#include "shooting/PlayerCannon.h"
#include "shooting/PlayerControl.h"
#include "shooting/ProjectileThrow.h"
#include "shooting/RotateObject.h"
#include "shooting/RotateSelf.h"
#include "shooting/RotateSelf2.h"
#include "shooting/TakeScreenShot.h"
#include "shooting/TakeTransparentScreenShot.h"
#include "shooting/TouchControl.h"
#include "shooting/TouchManager.h"
#include "ui/UiCalls.h"

#include <utility>

namespace bf {
namespace {

void RegisterLineMaterials() {
    // The arc and the straight preview of the burst and piercing shots: dashes repeated
    // along the line, faded by the line's own gradient.
    auto dashed = Material::Create("TrajectoryDashed", SpriteId::DashedLine, BlendMode::Alpha);
    AssetLibrary::Register<Material>("TrajectoryDashed", dashed);
    // The laser's straight preview: a solid, bright beam.
    auto beam = Material::Create("LaserBeam", SpriteId::White, BlendMode::Additive);
    beam->color = glm::vec4(1.0f, 0.35f, 0.3f, 1.0f);
    AssetLibrary::Register<Material>("LaserBeam", beam);
}

// Tints of the four impact effects, so each kind's blast reads at a glance.
void RegisterEffectMaterials() {
    const std::pair<const char*, glm::vec4> effects[] = {
        {"EffectSingle", {1.0f, 0.62f, 0.25f, 1.0f}},
        {"EffectFour", {1.0f, 0.88f, 0.35f, 1.0f}},
        {"EffectPierce", {0.72f, 0.5f, 1.0f, 1.0f}},
        {"EffectLaser", {1.0f, 0.3f, 0.25f, 1.0f}},
    };
    for (const auto& [id, color] : effects) {
        auto material = Material::Create(id, SpriteId::Dot, BlendMode::Additive);
        material->color = color;
        AssetLibrary::Register<Material>(id, material);
    }
}

void RegisterKeyNames() {
    if (!EnumNames<Key>::Get().empty())
        return;
    EnumNames<Key>::Set({{"Escape", Key::Escape}, {"Space", Key::Space}, {"Return", Key::Return}, {"F1", Key::F1},
                         {"F2", Key::F2},         {"F3", Key::F3},       {"F4", Key::F4},         {"F5", Key::F5},
                         {"F6", Key::F6},         {"F7", Key::F7},       {"F8", Key::F8},         {"F9", Key::F9},
                         {"F10", Key::F10},       {"F11", Key::F11},     {"F12", Key::F12},       {"Unknown", Key::Unknown}});
}

} // namespace

void RegisterShootingTypes() {
    Engine::SetExecutionOrder<PlayerControl>(TouchManager::cExecutionOrder - 10);
    Engine::SetExecutionOrder<TouchManager>(TouchManager::cExecutionOrder);

    EnumNames<TouchManager::ShootingType>::Set({{"single", TouchManager::ShootingType::single},
                                                {"four", TouchManager::ShootingType::four},
                                                {"pierce", TouchManager::ShootingType::pierce},
                                                {"laser", TouchManager::ShootingType::laser}});
    EnumNames<TouchState>::Set({{"Start", TouchState::Start},
                                {"Moved", TouchState::Moved},
                                {"Stay", TouchState::Stay},
                                {"Ended", TouchState::Ended},
                                {"None", TouchState::None}});
    RegisterKeyNames();
    RegisterLineMaterials();
    RegisterEffectMaterials();

    // Lets a scene's buttons pick the ammunition straight on the shot controller (the test scene).
    UiCalls::Register("TouchManager.SetType", &TouchManager::SetType);

    TypeRegistry::Register<TouchControl>("TouchControl");

    TypeRegistry::Register<TouchManager>("TouchManager")
        .Field("useDefaultSetting", &TouchManager::useDefaultSetting)
        .Field("Ball", &TouchManager::Ball)
        .Field("Bal_Pierce", &TouchManager::Bal_Pierce)
        .Field("Ball_Four", &TouchManager::Ball_Four)
        .Field("Ball_Laserl", &TouchManager::Ball_Laserl)
        .Field("shootMgr", &TouchManager::shootMgr)
        .Field("mCannonRoot", &TouchManager::mCannonRoot)
        .Field("mShootingType", &TouchManager::mShootingType)
        .Field("mSingleCount", &TouchManager::mSingleCount)
        .Field("mFourCount", &TouchManager::mFourCount)
        .Field("mPierceCount", &TouchManager::mPierceCount)
        .Field("mLaserCount", &TouchManager::mLaserCount)
        .Field("mSingleClip", &TouchManager::mSingleClip)
        .Field("mSingleClip2", &TouchManager::mSingleClip2)
        .Field("mFourClip", &TouchManager::mFourClip)
        .Field("mPiercrClip", &TouchManager::mPiercrClip)
        .Field("mLaserClip", &TouchManager::mLaserClip)
        .Field("mUnlockAllClip", &TouchManager::mUnlockAllClip)
        .Field("mIsMoving", &TouchManager::mIsMoving)
        .Field("mIsLost", &TouchManager::mIsLost)
        .Field("throwAngle", &TouchManager::throwAngle)
        .Field("mCannonUpOffset", &TouchManager::mCannonUpOffset)
        .Field("mCurretCd", &TouchManager::mCurretCd)
        .Field("mCd", &TouchManager::mCd);

    TypeRegistry::Register<ProjectileThrow>("ProjectileThrow")
        .Field("useDefaultSetting", &ProjectileThrow::useDefaultSetting)
        .Field("showTrajectory", &ProjectileThrow::showTrajectory)
        .Field("showTrajectoryVertex", &ProjectileThrow::showTrajectoryVertex)
        .Field("showTrajectoryAlways", &ProjectileThrow::showTrajectoryAlways)
        .Field("archLineCount", &ProjectileThrow::archLineCount)
        .Field("archCalcInterval", &ProjectileThrow::archCalcInterval)
        .Field("archHeightLimit", &ProjectileThrow::archHeightLimit)
        .Field("throwAngle", &ProjectileThrow::throwAngle)
        .Field("markPref", &ProjectileThrow::markPref)
        .Field("ground", &ProjectileThrow::ground)
        .Field("startLineWidth", &ProjectileThrow::startLineWidth)
        .Field("endLineWidth", &ProjectileThrow::endLineWidth)
        .Field("startColor", &ProjectileThrow::startColor)
        .Field("endColor", &ProjectileThrow::endColor)
        .Field("startAlpha", &ProjectileThrow::startAlpha)
        .Field("endAlpha", &ProjectileThrow::endAlpha)
        .Field("line", &ProjectileThrow::line)
        .Field("mMaterials", &ProjectileThrow::mMaterials);

    TypeRegistry::Register<PlayerControl>("PlayerControl")
        .Field("mCamera", &PlayerControl::mCamera)
        .Field("mBallTemplate", &PlayerControl::mBallTemplate)
        .Field("mFirePoint", &PlayerControl::mFirePoint)
        .Field("mSpeed", &PlayerControl::mSpeed)
        .Field("mParticleSystem_single", &PlayerControl::mParticleSystem_single)
        .Field("mParticleSystem_four", &PlayerControl::mParticleSystem_four)
        .Field("mParticleSystem_pierce", &PlayerControl::mParticleSystem_pierce)
        .Field("mParticleSystem_laser", &PlayerControl::mParticleSystem_laser)
        .Field("mTouchManager", &PlayerControl::mTouchManager)
        .Field("mCheckLayer", &PlayerControl::mCheckLayer)
        .Field("mIsMoving", &PlayerControl::mIsMoving)
        .Field("mAimOffset", &PlayerControl::mAimOffset)
        .Field("mAimIcon", &PlayerControl::mAimIcon)
        .Field("mAimTransform", &PlayerControl::mAimTransform)
        .Field("mIsMoveBack", &PlayerControl::mIsMoveBack)
        .Field("mLastPos", &PlayerControl::mLastPos)
        .Field("mCannonFireParticle", &PlayerControl::mCannonFireParticle);

    TypeRegistry::Register<PlayerCannon>("PlayerCannon")
        .Field("mCannonName", &PlayerCannon::mCannonName)
        .Field("mFirePoint", &PlayerCannon::mFirePoint)
        .Field("mCannonRoot", &PlayerCannon::mCannonRoot)
        .Field("mCannonUp", &PlayerCannon::mCannonUp)
        .Field("mBallTemplate", &PlayerCannon::mBallTemplate);

    TypeRegistry::Register<Canon>("Canon");

    TypeRegistry::Register<RotateObject>("RotateObject")
        .Field("mIsRotateLeft", &RotateObject::mIsRotateLeft)
        .Field("mIsRotateRight", &RotateObject::mIsRotateRight)
        .Field("mIsRotateSpeed", &RotateObject::mIsRotateSpeed);
    TypeRegistry::Register<RotateSelf>("RotateSelf")
        .Field("mAroundWhere", &RotateSelf::mAroundWhere)
        .Field("mAxe", &RotateSelf::mAxe)
        .Field("mSpeed", &RotateSelf::mSpeed);
    TypeRegistry::Register<RotateSelf2>("RotateSelf2")
        .Field("mTransform", &RotateSelf2::mTransform)
        .Field("mSpeed", &RotateSelf2::mSpeed)
        .Field("mUseAngle", &RotateSelf2::mUseAngle);
    TypeRegistry::Register<DrawShpere>("DrawShpere")
        .Field("mColor", &DrawShpere::mColor)
        .Field("mRadius", &DrawShpere::mRadius);
    TypeRegistry::Register<TakeScreenShot>("TakeScreenShot")
        .Field("mTakeKey", &TakeScreenShot::mTakeKey)
        .Field("mSize", &TakeScreenShot::mSize);
    TypeRegistry::Register<TakeTransparentScreenShot>("TakeTransparentScreenShot")
        .Field("mTakeKey", &TakeTransparentScreenShot::mTakeKey)
        .Field("mSize", &TakeTransparentScreenShot::mSize)
        .Field("mCamera", &TakeTransparentScreenShot::mCamera);
}

} // namespace bf
