#include "engine/audio/AudioClips.h"

namespace bf {
AudioClipPtr AudioClips::Get(const std::string& id) { throw UnknownAudioClipError("unknown audio clip '" + id + "'"); }
AudioClipPtr AudioClips::Find(const std::string&) { return nullptr; }
std::vector<std::string> AudioClips::Ids() { return {}; }
void AudioClips::Register(const std::string&, AudioClipPtr) {}
void AudioClips::LoadAll() {}
} // namespace bf
