#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

namespace bf {

/// One pooled sound object: plays a clip where it stands and returns to the pool when its
/// time is up.
class AudioObject : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The source that plays the clip.
    Ref<AudioSource> mAudioSource;
    /// Playing; not to be handed out.
    bool mIsInUse = false;
    /// Seconds left before the sound is stopped and the object freed.
    float mCurrentTime = 0.0f;

    /// Counts down while in use; at zero stops the sound and deactivates the object.
    void Update() override;
};

} // namespace bf
