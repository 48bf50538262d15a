/*
 * Drives the loading screen through one shared instance, reached by mInstance. Progress goes
 * straight to the bar with UpdatePercent or through a tween that calls it, so mCurrentPercent and
 * the fill change together. Showing and hiding only switch objects and leave the progress as it
 * is.
 */
#include "flow/LoadingUI.h"

#include "data/IDAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UiCalls.h"

#include <algorithm>

namespace bf {

LoadingUI* LoadingUI::mInstance = nullptr;

LoadingUI::LoadingUI() { mInstance = this; }

LoadingUI::~LoadingUI() {
    // An older instance destroyed after a newer one was built must not clear the newer one's
    // pointer.
    if (mInstance == this)
        mInstance = nullptr;
}

void LoadingUI::Awake() {
    // The version is shown so a player can tell which build a report comes from.
    if (!mIDAsset) {
        // A failed read costs only the version text; the loading screen still starts.
        try {
            mIDAsset = IDAsset::Config();
        } catch (const std::exception& e) {
            Log::Warningf("loading screen: no version text ({})", e.what());
        }
    }
    if (mVersionText && mIDAsset)
        mVersionText->SetText("v" + mIDAsset->mVersion);
}

// Does not stop a running fill tween, which would overwrite this value at its next step.
void LoadingUI::UpdatePercent(float percent) {
    mCurrentPercent = percent;
    mLoadingProgress->SetFillAmount(percent);
}

void LoadingUI::UpdateLoadUIProgress(float percent, const std::string& step_name) {
    Tween::Kill(cPercentTweenId);
    // From 0 to 0.99 at speed 10 this gives 0.099 seconds. A target below the shown fill would
    // give a negative time, so it becomes 0.
    float duration = std::max(0.0f, (percent - mCurrentPercent) / mLoadUISpeed);
    Tween::To([this] { return mCurrentPercent; }, [this](float value) { UpdatePercent(value); }, percent, duration)
        .SetId(cPercentTweenId)
        .SetTarget(this);
}

void LoadingUI::ShowLoadingUI() {
    mLoadingRoot->SetActive(true);
    if (mLoadingCamera)
        mLoadingCamera->gameObject().SetActive(true);
    gameObject().SetActive(true);
}

void LoadingUI::HideLoadingUI() {
    mLoadingRoot->SetActive(false);
    if (mLoadingCamera)
        mLoadingCamera->gameObject().SetActive(false);
    gameObject().SetActive(false);
}

// Unlike HideLoadingUI, leaves the root and the camera's object as they are.
void LoadingUI::BuySuccessOrFaild() {
    Tween::Kill(cBuyMaskTweenId);
    gameObject().SetActive(false);
}

void LoadingUI::RegisterType() {
    TypeRegistry::Register<LoadingUI>("LoadingUI")
        .Field("mLoadingCamera", &LoadingUI::mLoadingCamera)
        .Field("mLoadingRoot", &LoadingUI::mLoadingRoot)
        .Field("mLoadingBG", &LoadingUI::mLoadingBG)
        .Field("mLoadingProgress", &LoadingUI::mLoadingProgress)
        .Field("mVersionText", &LoadingUI::mVersionText)
        .Field("mCurrentPercent", &LoadingUI::mCurrentPercent)
        .Field("mLoadUISpeed", &LoadingUI::mLoadUISpeed);
    UiCalls::Register("LoadingUI.HideLoadingUI", &LoadingUI::HideLoadingUI);
    UiCalls::Register("LoadingUI.BuySuccessOrFaild", &LoadingUI::BuySuccessOrFaild);
}

} // namespace bf
