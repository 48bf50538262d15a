#include "shooting/ServiceLinks.h"

#include "services/AdManager.h"
#include "services/AudioManager.h"

namespace bf {

void ServiceLinks::PlayAudio(const AudioClipPtr& clip, const glm::vec3& position, float delayTime) {
    if (AudioManager::mInstance != nullptr)
        AudioManager::mInstance->PlayAudio(clip, position, delayTime);
}

void ServiceLinks::ShowBanner() {
    if (AdManager::mInstance != nullptr)
        AdManager::mInstance->ShowBanner();
}

} // namespace bf
