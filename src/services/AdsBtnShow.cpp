/*
 * Asks the ad manager each frame whether a rewarded video is ready and passes the answer to
 * VideoButtonLook, which does the restyling.
 */
#include "services/AdsBtnShow.h"

#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "services/AdManager.h"
#include "services/VideoButtonLook.h"

namespace bf {

void AdsBtnShow::Update() {
    // Without an ad manager (a level scene on its own) the button keeps its waiting look.
    bool ready = AdManager::mInstance != nullptr && AdManager::mInstance->HaveRewardVideo();
    // The helper is rebuilt each frame from plain pointers and used for this one call, so it never
    // holds on to a destroyed icon. The colour is the one for the waiting state.
    VideoButtonLook{mVideoPlayIcon.get(), mVideoCoinIcon.get(), mVideoText.get(), mVideoWaitingCircle.get(), mVideoFalseColor}
        .Apply(ready);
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
