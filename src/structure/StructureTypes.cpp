#include "structure/StructureTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "structure/HitBox.h"
#include "structure/HitBoxContrller.h"
#include "structure/ModelContrller.h"

namespace bf {

void RegisterStructureTypes() {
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
}

} // namespace bf
