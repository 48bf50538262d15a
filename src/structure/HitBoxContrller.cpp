#include "structure/HitBoxContrller.h"

#include "engine/core/Engine.h"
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

int HitBoxContrller::FixedCount() {
    // The count is taken afresh each frame (flags may be changed by anyone between frames);
    // within a frame only the structure's own steps change them, and those mark it stale.
    const int frame = Engine::Exists() ? Engine::Current().frameCount() : -1;
    if (mCountValid && mCountFrame == frame)
        return mFixedCount;
    if (!mRegistered)
        RegisterWithBlocks();
    int count = 0;
    for (const Ref<HitBox>& entry : mHitbox) {
        HitBox* block = entry.get();
        if (block == nullptr)
            continue;
        Rigidbody* body = block->mRigidbody.get();
        if (body != nullptr && body->isKinematic())
            ++count;
    }
    mFixedCount = count;
    mCountFrame = frame;
    mCountValid = true;
    return count;
}

void HitBoxContrller::RegisterWithBlocks() {
    mRegistered = true;
    for (const Ref<HitBox>& entry : mHitbox) {
        HitBox* block = entry.get();
        if (block == nullptr)
            continue;
        bool known = false;
        for (const Ref<HitBoxContrller>& g : block->mListedIn)
            known = known || g.get() == this;
        if (!known)
            block->mListedIn.emplace_back(this);
    }
}

void HitBoxContrller::RegisterType() {
    TypeRegistry::Register<HitBoxContrller>("HitBoxContrller")
        .Field("mHitbox", &HitBoxContrller::mHitbox)
        .Field("mIsUnlock", &HitBoxContrller::mIsUnlock)
        .Field("mModelContrller", &HitBoxContrller::mModelContrller);
}

} // namespace bf
