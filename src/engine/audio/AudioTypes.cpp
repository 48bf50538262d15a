#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/TypeRegistry.h"

namespace bf {

void RegisterAudioTypes() {
    EnumNames<AudioGroup>::Set({{"Sfx", AudioGroup::Sfx}, {"Music", AudioGroup::Music}});
    TypeRegistry::Register<AudioSource>()
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("group", &AudioSource::group);
    TypeRegistry::Register<AudioListener>();
    // The library keys assets by type without const; clips are never changed once made.
    AssetLibrary::SetResolver<AudioClip>(
        [](const std::string& id) { return std::const_pointer_cast<AudioClip>(AudioClips::Find(id)); });
}

} // namespace bf
