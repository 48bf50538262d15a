#include "shooting/ServiceLinks.h"

#if __has_include("services/AudioManager.h")
#include "services/AudioManager.h"
#define BF_SHOOTING_AUDIO 1
#endif
#if __has_include("services/AdManager.h")
#include "services/AdManager.h"
#define BF_SHOOTING_ADS 1
#endif

namespace bf {

void ServiceLinks::PlayAudio(const AudioClipPtr& clip, const glm::vec3& position, float delayTime) {
#ifdef BF_SHOOTING_AUDIO
    if (AudioManager::mInstance != nullptr)
        AudioManager::mInstance->PlayAudio(clip, position, delayTime);
#endif
}

void ServiceLinks::ShowBanner() {
#ifdef BF_SHOOTING_ADS
    if (AdManager::mInstance != nullptr)
        AdManager::mInstance->ShowBanner();
#endif
}

} // namespace bf
