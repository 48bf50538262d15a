#include "engine/audio/AudioSource.h"

namespace bf {
AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;
void AudioSource::Play() { mPlaying = true; }
void AudioSource::Stop() { mPlaying = false; }
bool AudioSource::isPlaying() const { return mPlaying; }
float AudioSource::time() const { return 0.0f; }
float AudioSource::EffectiveGain() const { return volume; }
float AudioSource::EffectivePan() const { return 0.0f; }
void AudioSource::OnEnable() {}
void AudioSource::OnDisable() {}
void AudioSource::OnDestroy() {}
void AudioSource::SyncVoice() {}
void AudioSource::ReleaseVoice() {}
} // namespace bf
