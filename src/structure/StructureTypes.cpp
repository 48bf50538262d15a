#include "structure/StructureTypes.h"

#include "engine/scene/EnumNames.h"
#include "engine/scene/TypeRegistry.h"
#include "structure/BallContrller.h"
#include "structure/HitBox.h"
#include "structure/HitBoxContrller.h"
#include "structure/ModelContrller.h"
#include "structure/StructureBuilder.h"

namespace bf {

void RegisterStructureTypes() {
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
    TypeRegistry::Register<HitBox>("HitBox")
        .Field("mRigidbody", &HitBox::mRigidbody)
        .Field("mCollider", &HitBox::mCollider)
        .Field("unlocked", &HitBox::unlocked)
        .Field("Supported", &HitBox::Supported)
        .Field("mIsKinematic", &HitBox::mIsKinematic)
        .Field("mHitBoxContrller", &HitBox::mHitBoxContrller)
        .Field("mIsBurning", &HitBox::mIsBurning)
        .Field("mFireTemplate", &HitBox::mFireTemplate)
        .Field("mFireInstance", &HitBox::mFireInstance)
        .Field("mHangThreshold", &HitBox::mHangThreshold);
    TypeRegistry::Register<HitBoxContrller>("HitBoxContrller")
        .Field("mHitbox", &HitBoxContrller::mHitbox)
        .Field("mIsUnlock", &HitBoxContrller::mIsUnlock)
        .Field("mModelContrller", &HitBoxContrller::mModelContrller);
    TypeRegistry::Register<ModelContrller>("ModelContrller")
        .Field("mHitbox", &ModelContrller::mHitbox)
        .Field("mHitBoxContrller", &ModelContrller::mHitBoxContrller)
        .Field("mBrickCount", &ModelContrller::mBrickCount)
        .Field("mBoxMat", &ModelContrller::mBoxMat)
        .Field("mBoxRigibodyMass", &ModelContrller::mBoxRigibodyMass)
        .Field("mBoxRigibodyDrag", &ModelContrller::mBoxRigibodyDrag)
        .Field("mBoxRigibodyAngularDrag", &ModelContrller::mBoxRigibodyAngularDrag);
    StructureBuilder::RegisterType();
}

} // namespace bf
