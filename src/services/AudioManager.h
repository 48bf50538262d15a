#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "services/AudioObject.h"

#include <glm/glm.hpp>

#include <vector>

namespace bf {

/// Plays the short sounds from a growing pool of `AudioObject`s, plays and stops the music,
/// and keeps the sound and music switches in "Audio.dat".
class AudioManager : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The live instance; set by the constructor, cleared when destroyed.
    static AudioManager* mInstance;

    /// The pool; its first object is the template of new ones (the scene provides at least one).
    std::vector<Ref<AudioObject>> mAudioList;
    /// Sound switch: when off no one-shot sound starts.
    bool mIsAudioOn = true;
    /// Music switch.
    bool mIsMusicOn = true;
    /// The music player.
    Ref<AudioSource> mBGMAudio;
    /// The music track.
    AudioClipPtr Musicclip;
    /// A firing sound held for the scene.
    AudioClipPtr mBullet;
    /// Looping sources and a clip held for the scene.
    Ref<AudioSource> mNitroLoop;
    Ref<AudioSource> mTurnLoop;
    AudioClipPtr mTurnFinish;

    /// Becomes `mInstance`.
    AudioManager();
    ~AudioManager() override;
    /// Keeps the manager's object across scene changes.
    void Awake() override;
    void OnDestroy() override;
    /// Creates "Audio.dat" with both switches on when missing, loads it and reads the switches.
    void Start() override;

    /// Plays the clip once at a world position from a pooled object held for `delayTime` s,
    /// after which the sound is cut off.
    void PlayAudio(const AudioClipPtr& clip, const glm::vec3& position, float delayTime);
    /// Restarts the music source with the clip.
    void PlayBGM(const AudioClipPtr& clip);
    void StopPlayBGM();
    /// Sets and saves the sound switch.
    void SetAudioOn(bool is_on);
    /// Sets and saves the music switch, then starts or stops the music.
    void SetMusicOn(bool is_on);

private:
    AudioObject& FreeObject();
    AudioObject& GrowPool();
};

} // namespace bf
