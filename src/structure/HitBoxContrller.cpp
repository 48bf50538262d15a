#include "structure/HitBoxContrller.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "structure/BlastEffects.h"
#include "engine/scene/TypeRegistry.h"
#include "structure/HitBox.h"
#include "structure/ModelContrller.h"

namespace bf {

void HitBoxContrller::UpdateInfo() {
    mIsUnlock = true;
    if (FixedCount() >= cStandingCount) {
        mIsUnlock = false;
        return;
    }
    UnLock();
    mModelContrller->UpdateInfo(this);
}

void HitBoxContrller::UnLock() {
    ModelContrller* model = mModelContrller.get();
    ModelContrller::Batch batch(model);
    for (const Ref<HitBox>& entry : mHitbox) {
        HitBox* block = entry.get();
        if (block == nullptr)
            continue;
        const bool wasLoose = block->unlocked;
        if (Rigidbody* body = block->mRigidbody.get())
            block->SetBodyKinematic(*body, false);
        block->Unlock();
        if (!wasLoose)
            Crumble(*block);
    }
    mIsUnlock = true;
}

// A block freed without being struck would otherwise come loose unseen while the bar jumps.
void HitBoxContrller::Crumble(HitBox& block) {
    if (BlastEffects::mInstance == nullptr)
        return;
    auto* mesh = block.gameObject().GetComponent<MeshRenderer>();
    BlastEffects::mInstance->Crumble(block.transform().position(), mesh != nullptr ? mesh->color : glm::vec4(0.8f));
}

void HitBoxContrller::OnBodyChanged(Rigidbody&, uint32_t key, bool going) {
    if (going)
        mWatched.Forget(key);
    mCountValid = false;
}

int HitBoxContrller::FixedCount() {
    if (mCountValid && mCountedSize == mHitbox.size())
        return mFixedCount;
    mWatched.Resize(mHitbox.size());
    int count = 0;
    for (size_t i = 0; i < mHitbox.size(); ++i) {
        HitBox* block = mHitbox[i].get();
        Rigidbody* body = block != nullptr ? block->mRigidbody.get() : nullptr;
        mWatched.Watch(i, body);
        if (body != nullptr && body->isKinematic())
            ++count;
    }
    mFixedCount = count;
    mCountedSize = mHitbox.size();
    mCountValid = true;
    return count;
}

void HitBoxContrller::RegisterType() {
    TypeRegistry::Register<HitBoxContrller>("HitBoxContrller")
        .Field("mHitbox", &HitBoxContrller::mHitbox)
        .Field("mIsUnlock", &HitBoxContrller::mIsUnlock)
        .Field("mModelContrller", &HitBoxContrller::mModelContrller);
}

} // namespace bf
