#include "engine/audio/AudioListener.h"

namespace bf {
AudioListener::AudioListener() = default;
AudioListener::~AudioListener() = default;
AudioListener* AudioListener::Current() { return nullptr; }
glm::vec3 AudioListener::ListenerPosition() { return glm::vec3(0.0f); }
glm::quat AudioListener::ListenerRotation() { return glm::quat(1, 0, 0, 0); }
void AudioListener::OnEnable() {}
void AudioListener::OnDisable() {}
} // namespace bf
