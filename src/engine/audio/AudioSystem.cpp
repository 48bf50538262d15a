#include "engine/audio/AudioSystem.h"

namespace bf {
namespace {
float sMusicVolume = 1.0f;
float sSfxVolume = 1.0f;
} // namespace
AudioSystem& AudioSystem::Install(Engine& engine, const Options& options) {
    return engine.AddSubsystem(std::make_unique<AudioSystem>(options));
}
AudioSystem* AudioSystem::Instance() { return nullptr; }
AudioSystem::AudioSystem(const Options& options) : mOptions(options) {}
AudioSystem::~AudioSystem() = default;
void AudioSystem::EndFrame() {}
void AudioSystem::SetMusicVolume(float volume) { sMusicVolume = volume; }
void AudioSystem::SetSfxVolume(float volume) { sSfxVolume = volume; }
float AudioSystem::musicVolume() { return sMusicVolume; }
float AudioSystem::sfxVolume() { return sSfxVolume; }
int AudioSystem::StartVoice(const AudioClip&, bool, const void*& chunkOut) { chunkOut = nullptr; return -1; }
void AudioSystem::SetVoice(int, const void*, float, float) {}
void AudioSystem::StopVoice(int, const void*) {}
bool AudioSystem::OpenDevice() { return false; }
const void* AudioSystem::ChunkFor(const AudioClip&) { return nullptr; }
} // namespace bf
