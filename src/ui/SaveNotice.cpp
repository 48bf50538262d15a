#include "ui/SaveNotice.h"

#include "data/DataManager.h"
#include "engine/scene/TypeRegistry.h"

namespace bf {

SaveNotice* SaveNotice::mInstance = nullptr;

SaveNotice::SaveNotice() {
    mInstance = this;
    mHoldSeconds = cHoldSeconds;
    mFadeSeconds = cFadeSeconds;
}

SaveNotice::~SaveNotice() {
    if (mInstance == this)
        mInstance = nullptr;
}

void SaveNotice::Show() {
    if (mInstance != nullptr)
        mInstance->Toast::Show();
}

void SaveNotice::Start() {
    // Every refused save tells the player, whoever asked for it (account, audio, haptics).
    if (DataManager::mInstance != nullptr && !DataManager::mInstance->mOnSaveFailed)
        DataManager::mInstance->mOnSaveFailed = [](const std::string&, const std::string&) { Show(); };
    Toast::Start();
}

void SaveNotice::RegisterType() {
    TypeRegistry::Register<SaveNotice>("SaveNotice").Field("mPlate", static_cast<Ref<GameObject> SaveNotice::*>(&SaveNotice::mPlate));
}

} // namespace bf
