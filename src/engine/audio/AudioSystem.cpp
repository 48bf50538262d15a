/*
 * Owns the SDL_mixer device and ties its channels to audio sources. StartVoice picks a channel and
 * notes the source in mOwners; EndFrame then asks the noted sources to sync, and they come back
 * through SetVoice or StopVoice. Both ignore a caller that no longer owns the channel, so a source
 * with an outdated number cannot disturb another's sound. The finished mix passes through the
 * limiter on the audio thread.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Limiter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace bf {

namespace {

AudioSystem* sInstance = nullptr;
float sMusicVolume = 1.0f;
float sSfxVolume = 1.0f;
int sDeviceGeneration = 0; // raised at every open, so chunks built for an older device are rebuilt

constexpr int cFrequency = 44100;
constexpr int cChunkFrames = 1024;

bool TryOpen(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    // Mixed in floats, so voices that add up beyond full scale reach the limiter whole.
    if (Mix_OpenAudio(cFrequency, AUDIO_F32SYS, 2, cChunkFrames) != 0) {
        reason = Mix_GetError();
        // SDL chooses its driver when the audio subsystem starts, so it is shut down again to let
        // a second try pick up a different driver hint.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    // Lowest byte first, whatever the machine's own order: 44100 (0xAC44) in 4 bytes becomes 44 AC
    // 00 00.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The clip as a 16-bit mono WAV in memory, so SDL_mixer converts it to whatever the device took.
std::vector<uint8_t> WavOf(const AudioClip& clip) {
    const auto& samples = clip.samples();
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> wav;
    wav.reserve(44 + dataBytes);
    auto tag = [&wav](const char* t) { wav.insert(wav.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes, hence 36 plus
    // the data.
    PutLe(wav, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2); // PCM
    PutLe(wav, 1, 2); // mono
    PutLe(wav, AudioClip::cSampleRate, 4);
    // Bytes per second: one channel of 2-byte samples. The next two fields are bytes per frame and
    // bits per sample.
    PutLe(wav, AudioClip::cSampleRate * 2, 4);
    PutLe(wav, 2, 2);
    PutLe(wav, 16, 2);
    tag("data");
    PutLe(wav, dataBytes, 4);
    for (float s : samples) {
        // Clamping first keeps the value within 16 bits; 1.0 becomes 32767 and -1.0 becomes
        // -32767.
        auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        PutLe(wav, static_cast<uint16_t>(v), 2);
    }
    return wav;
}

// After every voice is mixed, on the audio thread.
void LimitMix(void* limiter, Uint8* stream, int bytes) {
    auto& mix = *static_cast<Limiter*>(limiter);
    // The mixer counts bytes while the limiter counts frames: 8192 bytes of stereo floats are 8192
    // / (4 * 2) = 1024 frames.
    size_t frames = static_cast<size_t>(bytes) / (sizeof(float) * static_cast<size_t>(mix.channels()));
    mix.Process(reinterpret_cast<float*>(stream), frames);
}

} // namespace

AudioSystem& AudioSystem::Install(Engine& engine, const Options& options) {
    return engine.AddSubsystem(std::make_unique<AudioSystem>(options));
}

AudioSystem* AudioSystem::Instance() { return sInstance; }

AudioSystem::AudioSystem(const Options& options) : mOptions(options) {
    if (sInstance != nullptr)
        throw std::logic_error("only one AudioSystem may exist at a time");
    sInstance = this;
    if (options.openDevice)
        mDeviceOpen = OpenDevice();
    // Must come before LoadAll, so that clips can be read from the cache instead of being
    // synthesised.
    AudioClips::SetCacheFolder(options.clipCache);
    if (options.preloadClips) {
        AudioClips::LoadAll();
        // Converting the clips now spares the first play of a sound that work.
        if (mDeviceOpen)
            for (const auto& id : AudioClips::Ids())
                if (auto clip = AudioClips::Find(id))
                    ChunkFor(*clip);
    }
}

AudioSystem::~AudioSystem() {
    // Sources can outlive the system, so they are made to forget channels that are about to
    // vanish.
    for (AudioSource* owner : mOwners)
        if (owner != nullptr)
            owner->mChannel = -1;
    mOwners.clear();
    if (mDeviceOpen) {
        Mix_HaltChannel(-1);
        // The hook holds a bare pointer to mLimiter, so it is taken off before that member is
        // destroyed.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    sInstance = nullptr;
}

bool AudioSystem::OpenDevice() {
    std::string reason;
    bool open = TryOpen(reason);
    if (!open) {
        // No sound card: the dummy driver keeps the game running, silent.
        Log::Warningf("no sound device ({}); playing silently", reason);
        // Override priority beats a driver named in the environment. The hint is reset after the
        // try so that it does not affect later openings.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        open = TryOpen(reason);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!open) {
            Log::Warningf("no dummy sound device either ({}); sound is off", reason);
            return false;
        }
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    mDriver = driver != nullptr ? driver : "";
    // Counting starts at 1 for the first device, so a clip's initial generation of 0 never matches
    // an open one.
    ++sDeviceGeneration;
    mGeneration = sDeviceGeneration;
    int channels = Mix_AllocateChannels(std::max(mOptions.channels, 1));
    // Sized by the number of channels the mixer granted, so a channel number is also an index
    // here.
    mOwners.assign(static_cast<size_t>(channels), nullptr);
    int frequency = 0, count = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &count);
    Log::Infof("audio: driver '{}', {} Hz, {} channels out, {} voices", mDriver, frequency, count, channels);
    // LimitMix reads the stream as native floats, so the limiter is attached for that format
    // alone, built with the channel count and rate the device really got.
    if (format == AUDIO_F32SYS) {
        mLimiter = std::make_unique<Limiter>(count, frequency);
        Mix_SetPostMix(LimitMix, mLimiter.get());
    } else {
        Log::Warningf("audio: the mix came out as format {:#x}, not floats; it plays unlimited", format);
    }
    return true;
}

void* AudioSystem::ChunkFor(const AudioClip& clip) {
    if (!mDeviceOpen || clip.samples().empty())
        return nullptr;
    // A chunk is in the format of the device it was converted for, so one from an earlier opening
    // is made anew.
    if (clip.mDeviceChunk && clip.mDeviceGeneration == mGeneration)
        return clip.mDeviceChunk.get();
    std::vector<uint8_t> wav = WavOf(clip);
    // The last argument has the mixer close the memory stream. The chunk keeps its own converted
    // samples, so the WAV buffer can go at return.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (chunk == nullptr) {
        Log::Warningf("audio clip '{}' could not be prepared: {}", clip.name(), Mix_GetError());
        return nullptr;
    }
    clip.mDeviceChunk = std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    clip.mDeviceGeneration = mGeneration;
    return chunk;
}

int AudioSystem::StartVoice(AudioSource& source, const AudioClip& clip, bool loop, float gain, float pan) {
    auto* chunk = static_cast<Mix_Chunk*>(ChunkFor(clip));
    if (chunk == nullptr)
        return -1;
    // A free channel of our own choosing, so its volume is set before the first sample plays.
    int channel = -1;
    // Takes the lowest channel that is not sounding, even if mOwners still names a source whose
    // clip ran out there; that source loses its claim.
    for (size_t i = 0; i < mOwners.size() && channel < 0; ++i)
        if (Mix_Playing(static_cast<int>(i)) == 0)
            channel = static_cast<int>(i);
    if (channel < 0)
        return -1; // every voice busy: this one stays silent, its state still runs
    // The owner is entered before SetVoice, which would otherwise ignore the call.
    mOwners[static_cast<size_t>(channel)] = &source;
    SetVoice(source, channel, gain, pan);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        mOwners[static_cast<size_t>(channel)] = nullptr;
        return -1;
    }
    return channel;
}

void AudioSystem::SetVoice(AudioSource& source, int channel, float gain, float pan) {
    if (channel < 0 || channel >= static_cast<int>(mOwners.size()) || mOwners[static_cast<size_t>(channel)] != &source)
        return;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    pan = std::clamp(pan, -1.0f, 1.0f);
    // The far side is turned down and the near side stays full: a pan of 0.5 gives left 128 and
    // right 255, and the middle gives 255 on both.
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
}

void AudioSystem::StopVoice(AudioSource& source, int channel) {
    if (channel < 0 || channel >= static_cast<int>(mOwners.size()) || mOwners[static_cast<size_t>(channel)] != &source)
        return;
    mOwners[static_cast<size_t>(channel)] = nullptr;
    Mix_HaltChannel(channel);
}

void AudioSystem::EndFrame() {
    // SyncVoice can lead to StopVoice, which clears entries in mOwners, so the loop walks a copy.
    std::vector<AudioSource*> owners = mOwners;
    for (AudioSource* owner : owners)
        if (owner != nullptr)
            owner->SyncVoice();
}

// Held outside the instance and read by EffectiveGain, so a change reaches sounding voices at the
// next EndFrame.
void AudioSystem::SetMusicVolume(float volume) { sMusicVolume = std::clamp(volume, 0.0f, 1.0f); }
void AudioSystem::SetSfxVolume(float volume) { sSfxVolume = std::clamp(volume, 0.0f, 1.0f); }
float AudioSystem::musicVolume() { return sMusicVolume; }
float AudioSystem::sfxVolume() { return sSfxVolume; }

} // namespace bf
