#include "structure/ModelContrller.h"

#include "engine/core/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "flow/LevelReferee.h"
#include "flow/MainUI.h"
#include "services/AudioManager.h"
#include "shooting/PlayerControl.h"
#include "engine/core/Require.h"
#include "shooting/TouchManager.h"
#include "structure/HitBox.h"
#include "structure/HitBoxContrller.h"
#include "structure/StructureBuilder.h"
#include "ui/BattelPanel.h"
#include "ui/FailPanel.h"
#include "ui/WinPanel.h"

#include <algorithm>

namespace bf {

ModelContrller* ModelContrller::mInstance = nullptr;

ModelContrller::ModelContrller() { mInstance = this; }

ModelContrller::~ModelContrller() {
    LevelReferee::Current().EndStructure(this);
    if (mInstance == this)
        mInstance = nullptr;
}

void ModelContrller::Start() {
    GetDownBox();
    if (MainUI::mInstance != nullptr)
        MainUI::mInstance->mBattelPanel->mModelContrller = this;
}

void ModelContrller::GetDownBox() {
    for (const Ref<HitBox>& entry : mHitbox)
        if (HitBox* block = entry.get())
            block->SetEnabled(true);
    mBrickCount = static_cast<int>(mHitbox.size());
    const StructureBuilder* builder = GetComponent<StructureBuilder>();
    LevelReferee::Current().BeginStructure(this, mBrickCount, builder != nullptr ? builder->mLevel.par : 0);
}

void ModelContrller::OnDestroy() {
    mSettling.Release();
    LevelReferee::Current().EndStructure(this);
}

void ModelContrller::UpdateInfo(HitBoxContrller* hitBoxContrller) {
    Batch batch(this);
    bool found = false;
    for (const Ref<HitBoxContrller>& entry : mHitBoxContrller) {
        HitBoxContrller* group = entry.get();
        found = found || (group != nullptr && group == hitBoxContrller);
        if (found && group != nullptr)
            group->UnLock();
    }
    if (found && AudioManager::mInstance != nullptr) {
        PlayerControl& rig = Require(PlayerControl::mInstance, "PlayerControl");
        AudioManager::mInstance->PlayAudio(rig.mTouchManager->mUnlockAllClip, rig.transform().position(), 5.0f);
    }
}

void ModelContrller::UnlockInAll() {
    if (MainUI::mInstance == nullptr)
        return;
    MainUI& ui = *MainUI::mInstance;
    // Won before the screen opens: should opening it fail part-way, the bar must not win again
    // next frame.
    LevelReferee::Current().Win();
    // The last shot can win after the shot controller has already called the level lost.
    if (ui.mFailPanel)
        ui.mFailPanel->ShotPanel();
    ui.mWinPanel->ShowPanel();
}

void ModelContrller::RemoveStanding(HitBox& block) {
    if (mBatchDepth > 0) {
        if (!block.mPendingRemoval) {
            block.mPendingRemoval = true;
            mPendingRemovals.push_back(&block);
        }
        return;
    }
    auto it = std::find_if(mHitbox.begin(), mHitbox.end(), [&block](const Ref<HitBox>& e) { return e.get() == &block; });
    if (it != mHitbox.end())
        mHitbox.erase(it);
    LevelReferee::Current().Standing(this, static_cast<int>(mHitbox.size()));
}

void ModelContrller::FlushRemovals() {
    if (mPendingRemovals.empty())
        return;
    // One pass for the whole release instead of one search and shift per block; only the
    // first entry of a block goes, as a single removal would do.
    auto out = mHitbox.begin();
    for (auto in = mHitbox.begin(); in != mHitbox.end(); ++in) {
        HitBox* block = in->get();
        if (block != nullptr && block->mPendingRemoval) {
            block->mPendingRemoval = false;
            continue;
        }
        if (out != in)
            *out = std::move(*in);
        ++out;
    }
    mHitbox.erase(out, mHitbox.end());
    for (HitBox* block : mPendingRemovals)
        block->mPendingRemoval = false;
    mPendingRemovals.clear();
    LevelReferee::Current().Standing(this, static_cast<int>(mHitbox.size()));
}

ModelContrller::Batch::Batch(ModelContrller* model) : mModel(model) {
    if (model != nullptr)
        ++model->mBatchDepth;
}

ModelContrller::Batch::~Batch() {
    ModelContrller* model = mModel.get();
    if (model == nullptr)
        return;
    if (--model->mBatchDepth == 0)
        model->FlushRemovals();
}

void ModelContrller::RegisterType() {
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
