#include "ui/SaveNotice.h"

#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"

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
    SaveNotice* notice = mInstance;
    if (notice == nullptr)
        return;
    notice->FindText();
    notice->Toast::Show(notice->mOwnText);
}

void SaveNotice::Show(const std::string& text) {
    SaveNotice* notice = mInstance;
    if (notice == nullptr)
        return;
    notice->FindText();
    notice->Toast::Show(text);
}

void SaveNotice::Start() {
    // Every refused save tells the player, whoever asked for it (account, audio, haptics).
    if (DataManager::mInstance != nullptr && !DataManager::mInstance->mOnSaveFailed)
        DataManager::mInstance->mOnSaveFailed = [](const std::string&, const std::string&) { Show(); };
    FindText();
    Toast::Start();
}

// The plate's words as the scene wrote them: a note with other words shows only once.
void SaveNotice::FindText() {
    if (mText || !mPlate)
        return;
    if (Text* words = mPlate->GetComponentInChildren<Text>(true)) {
        mText = Ref<Text>(words);
        mOwnText = words->text();
    }
}

void SaveNotice::RegisterType() {
    TypeRegistry::Register<SaveNotice>("SaveNotice").Field("mPlate", static_cast<Ref<GameObject> SaveNotice::*>(&SaveNotice::mPlate));
}

} // namespace bf
