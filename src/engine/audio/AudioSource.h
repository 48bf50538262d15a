#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace bf {

/// The volume control a source belongs to.
enum class AudioGroup { Sfx, Music };

/// Plays a clip from its game object. Play state runs on game time, so `isPlaying` and `time`
/// behave the same with or without a sound device.
class AudioSource : public Component {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    AudioClipPtr clip;          ///< what `Play` plays (scene files: {"asset": id})
    float volume = 1.0f;        ///< 0..1
    bool loop = false;          ///< start again at the end until stopped
    bool playOnAwake = false;   ///< start each time the component becomes active and enabled
    bool mute = false;          ///< keeps playing, silently
    /// 0: heard the same everywhere; 1: attenuated by distance and panned by side to the listener.
    float spatialBlend = 0.0f;
    float minDistance = 10.0f;  ///< units; full volume up to here, then falling as minDistance / distance
    float maxDistance = 200.0f; ///< units; no further fall beyond
    AudioGroup group = AudioGroup::Sfx; ///< which volume control applies

    AudioSource();
    ~AudioSource() override;

    /// Starts the clip from its beginning (restarts it when already playing).
    void Play();
    void Stop();
    /// Plays `clip` (or nothing when null) through this source.
    void Play(AudioClipPtr newClip) { clip = std::move(newClip); Play(); }
    bool isPlaying() const;
    /// Seconds into the clip.
    float time() const;

    /// Gain 0..1 and pan -1 (left) .. 1 (right) that the listener hears now.
    float EffectiveGain() const;
    float EffectivePan() const;

    /// Plays when `playOnAwake`.
    void OnEnable() override;
    /// Deactivation and destruction stop the sound.
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    void SyncVoice();
    void ReleaseVoice();

    bool mPlaying = false;
    double mStartTime = 0.0;
    int mChannel = -1;
};

} // namespace bf
