#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/AssetLibrary.h"

namespace bf {

void RegisterAudioTypes() {
    AudioSource::RegisterType();
    AudioListener::RegisterType();
    // The library keys assets by type without const; clips are never changed once made.
    AssetLibrary::SetResolver<AudioClip>(
        [](const std::string& id) { return std::const_pointer_cast<AudioClip>(AudioClips::Find(id)); });
}

} // namespace bf
