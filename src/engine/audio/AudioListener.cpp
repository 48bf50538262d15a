/*
 * Tracks enabled listeners in the order they were enabled and answers from the newest usable one
 * where the ears are. OnEnable and OnDisable keep the shared list, and the static getters look the
 * listener up afresh, falling back to fixed values when there is none.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <vector>

namespace bf {

namespace {
// Enabled listeners, most recently enabled last.
std::vector<AudioListener*>& Enabled() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}

void Remove(AudioListener* listener) {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}
} // namespace

AudioListener::AudioListener() = default;
// The list holds raw pointers, so a dying listener must leave it.
AudioListener::~AudioListener() { Remove(this); }

AudioListener* AudioListener::Current() {
    auto& list = Enabled();
    // When the newest listener is inactive or about to be destroyed, the one enabled before it
    // takes over.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!(*it)->IsDestroyPending() && (*it)->isActiveAndEnabled())
            return *it;
    return nullptr;
}

glm::vec3 AudioListener::ListenerPosition() {
    AudioListener* current = Current();
    return current != nullptr ? current->transform().position() : glm::vec3(0.0f);
}

glm::quat AudioListener::ListenerRotation() {
    AudioListener* current = Current();
    return current != nullptr ? current->transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

float AudioListener::ListenerPanAngle() {
    AudioListener* current = Current();
    return current != nullptr ? current->panAngle : 90.0f;
}

void AudioListener::OnEnable() {
    // Removing first avoids a duplicate entry and moves a re-enabled listener to the end.
    Remove(this);
    Enabled().push_back(this);
}

void AudioListener::OnDisable() { Remove(this); }

void AudioListener::RegisterType() {
    TypeRegistry::Register<AudioListener>().Field("panAngle", &AudioListener::panAngle);
}

} // namespace bf
