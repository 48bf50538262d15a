/*
 * Times one pooled sound and frees its object when the time runs out. With 1.0 second set and
 * frames of 0.5, the second update reaches zero, stops the source and makes the object available
 * again.
 */
#include "services/AudioObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"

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

void AudioObject::RegisterType() {
    TypeRegistry::Register<AudioObject>("AudioObject")
        .Field("mAudioSource", &AudioObject::mAudioSource)
        .Field("mIsInUse", &AudioObject::mIsInUse)
        .Field("mCurrentTime", &AudioObject::mCurrentTime);
}

} // namespace bf
