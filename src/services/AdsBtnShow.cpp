#include "services/AdsBtnShow.h"

#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "services/AdManager.h"
#include "shooting/RotateSelf2.h"

namespace bf {

void AdsBtnShow::Update() {
    // Without an ad manager (a level scene on its own) the button keeps its waiting look.
    bool ready = AdManager::mInstance != nullptr && AdManager::mInstance->HaveRewardVideo();
    if (mVideoCoinIcon)
        mVideoCoinIcon->gameObject().SetActive(true);
    RotateSelf2* spin = mVideoWaitingCircle ? mVideoWaitingCircle->GetComponent<RotateSelf2>() : nullptr;
    glm::vec4 color = ready ? glm::vec4(1.0f) : mVideoFalseColor;
    if (ready) {
        if (spin != nullptr)
            spin->SetEnabled(false);
        if (mVideoWaitingCircle) {
            mVideoWaitingCircle->SetActive(false);
            mVideoWaitingCircle->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    } else {
        if (mVideoWaitingCircle)
            mVideoWaitingCircle->SetActive(true);
        if (spin != nullptr)
            spin->SetEnabled(true);
    }
    if (mVideoText)
        mVideoText->color = color;
    if (mVideoCoinIcon)
        mVideoCoinIcon->color = color;
    if (mVideoPlayIcon)
        mVideoPlayIcon->color = color;
}

void AdsBtnShow::RegisterType() {
    TypeRegistry::Register<AdsBtnShow>("AdsBtnShow")
        .Field("mVideoPlayIcon", &AdsBtnShow::mVideoPlayIcon)
        .Field("mVideoCoinIcon", &AdsBtnShow::mVideoCoinIcon)
        .Field("mVideoText", &AdsBtnShow::mVideoText)
        .Field("mVideoWaitingCircle", &AdsBtnShow::mVideoWaitingCircle)
        .Field("mVideoButton", &AdsBtnShow::mVideoButton)
        .Field("mVideoFalseColor", &AdsBtnShow::mVideoFalseColor);
}

} // namespace bf
