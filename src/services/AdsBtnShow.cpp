#include "services/AdsBtnShow.h"

#include "services/AdManager.h"
#include "services/VideoButtonLook.h"

namespace bf {

void AdsBtnShow::Update() {
    // Without an ad manager (a level scene on its own) the button keeps its waiting look.
    bool ready = AdManager::mInstance != nullptr && AdManager::mInstance->HaveRewardVideo();
    VideoButtonLook{mVideoPlayIcon.get(), mVideoCoinIcon.get(), mVideoText.get(), mVideoWaitingCircle.get(), mVideoFalseColor}
        .Apply(ready);
}

} // namespace bf
