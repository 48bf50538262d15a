#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Subsystem.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bf {

class Engine;

class AudioSource;
class Limiter;

/// The engine subsystem that owns the sound device (SDL2_mixer). When the default driver has
/// no device it falls back to SDL's dummy driver by itself and stays silent; it never fails.
/// Each frame, after drawing, it brings the mixer's voices in line with the sources. The mix
/// runs in floats through a limiter, so however many voices sound at once nothing clips.
class AudioSystem : public Subsystem {
public:
    struct Options {
        bool openDevice = true;   ///< false: no device at all (sources still keep their state)
        bool preloadClips = true; ///< synthesise the registered clips at start
        int channels = 32;        ///< voices that can sound at once
        std::filesystem::path clipCache; ///< where made clips are kept between runs (empty: nowhere)
    };

    /// Creates the subsystem (opening the device, synthesising the clips) and plugs it in.
    static AudioSystem& Install(Engine& engine, const Options& options);
    static AudioSystem& Install(Engine& engine) { return Install(engine, Options{}); }
    /// The installed system, or null.
    static AudioSystem* Instance();

    /// Prefer `Install`; only one may exist at a time.
    explicit AudioSystem(const Options& options);
    ~AudioSystem() override;

    /// Ends voices whose clip is over on game time and applies volume, distance and pan.
    void EndFrame() override;

    /// True when a device (real or dummy) is open.
    bool deviceOpen() const { return mDeviceOpen; }
    /// The SDL audio driver in use ("dummy", "alsa", ...), empty when none.
    const std::string& driver() const { return mDriver; }

    /// Volume controls, 0..1; they hold with or without a system installed.
    static void SetMusicVolume(float volume);
    static void SetSfxVolume(float volume);
    static float musicVolume();
    static float sfxVolume();

    // Used by AudioSource.
    /// Starts a voice for the source's clip at a volume (0..1) and pan (-1..1); returns the channel or -1 (silent).
    int StartVoice(AudioSource& source, const AudioClip& clip, bool loop, float gain, float pan);
    /// Sets a voice's volume (0..1) and pan (-1..1), if the channel still belongs to the source.
    void SetVoice(AudioSource& source, int channel, float gain, float pan);
    /// Stops a voice, if the channel still belongs to the source.
    void StopVoice(AudioSource& source, int channel);

private:
    bool OpenDevice();
    void* ChunkFor(const AudioClip& clip);

    Options mOptions;
    bool mDeviceOpen = false;
    bool mAudioInit = false;
    std::string mDriver;
    int mGeneration = 0;
    std::vector<AudioSource*> mOwners; // by channel: the source that started its voice
    std::unique_ptr<Limiter> mLimiter; // works on the audio thread only, once the device is open
};

} // namespace bf
