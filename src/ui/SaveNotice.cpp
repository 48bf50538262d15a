#include "ui/SaveNotice.h"

#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace bf {

SaveNotice* SaveNotice::mInstance = nullptr;

SaveNotice::SaveNotice() { mInstance = this; }

SaveNotice::~SaveNotice() {
    if (mInstance == this)
        mInstance = nullptr;
}

void SaveNotice::Show() {
    SaveNotice* notice = mInstance;
    if (notice == nullptr || !notice->mPlate)
        return;
    if (notice->mGraphics.empty())
        notice->Start();
    Show(notice->mOwnText);
}

void SaveNotice::Show(const std::string& text) {
    SaveNotice* notice = mInstance;
    if (notice == nullptr || !notice->mPlate)
        return;
    if (notice->mGraphics.empty())
        notice->Start();
    if (notice->mText)
        notice->mText->SetText(text);
    notice->mSecondsLeft = cHoldSeconds + cFadeSeconds;
    notice->SetStrength(1.0f);
    notice->mPlate->SetActive(true);
}

bool SaveNotice::showing() const { return mPlate && mPlate->activeSelf(); }

std::string SaveNotice::text() const { return mText ? mText->text() : std::string(); }

void SaveNotice::Start() {
    // Every refused save tells the player, whoever asked for it (account, audio, haptics).
    if (DataManager::mInstance != nullptr && !DataManager::mInstance->mOnSaveFailed)
        DataManager::mInstance->mOnSaveFailed = [](const std::string&, const std::string&) { Show(); };
    if (!mPlate || !mGraphics.empty())
        return;
    for (Graphic* graphic : mPlate->GetComponentsInChildren<Graphic>(true)) {
        // A note over the play field must never swallow a tap meant for the game.
        graphic->raycastTarget = false;
        mGraphics.emplace_back(graphic);
        mAlphas.push_back(graphic->color.a);
        if (auto* words = dynamic_cast<Text*>(graphic); words != nullptr && !mText) {
            mText = Ref<Text>(words);
            mOwnText = words->text();
        }
    }
}

void SaveNotice::Update() {
    if (!showing())
        return;
    mSecondsLeft -= Time::deltaTime();
    if (mSecondsLeft <= 0.0f) {
        mPlate->SetActive(false);
        return;
    }
    SetStrength(std::min(1.0f, mSecondsLeft / cFadeSeconds));
}

void SaveNotice::SetStrength(float strength) {
    for (size_t i = 0; i < mGraphics.size(); ++i)
        if (Graphic* graphic = mGraphics[i].get())
            graphic->color.a = mAlphas[i] * strength;
}

void SaveNotice::RegisterType() { TypeRegistry::Register<SaveNotice>("SaveNotice").Field("mPlate", &SaveNotice::mPlate); }

} // namespace bf
