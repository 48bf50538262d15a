#include "services/AudioObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace bf {

void AudioObject::Update() {
    if (!mIsInUse)
        return;
    mCurrentTime -= Time::deltaTime();
    if (mCurrentTime <= 0.0f) {
        mIsInUse = false;
        mAudioSource->Stop();
        gameObject().SetActive(false);
    }
}

} // namespace bf
