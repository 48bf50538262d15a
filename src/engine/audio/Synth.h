#pragma once

#include <cstdint>
#include <vector>

namespace bf {

/// A small sound synthesiser: voices are mixed into a mono buffer at the clip sample rate.
/// With `loop` set, whatever runs past the end wraps to the start, so a loop joins seamlessly.
class Synth {
public:
    /// Raise when a change here changes what a recipe sounds like: cached clips are then made anew.
    static constexpr uint32_t cVersion = 2;
    enum class Wave { Sine, Triangle, Square, Saw };

    /// Loudness over a voice's life: linear attack, exponential decay with time constant `decay`
    /// (0: none), linear fade over the last `release` seconds. Seconds throughout.
    struct Envelope {
        float attack = 0.002f;
        float decay = 0.0f;
        float release = 0.01f;
    };

    Synth(float seconds, bool loop = false);

    float seconds() const;
    /// A tone from `start` lasting `duration`; pitch glides from `fromHz` to `toHz` with time
    /// constant `glide` (0: evenly, in octaves, over the whole duration). `vibratoHz`/`vibratoDepth`
    /// (fraction of the pitch) wobble it.
    void Tone(float start, float duration, Wave wave, float fromHz, float toHz, float gain, Envelope envelope,
              float glide = 0.0f, float vibratoHz = 0.0f, float vibratoDepth = 0.0f);
    /// A note that fades like a plucked string or a bell: partials at the given pitch ratios.
    void Bell(float start, float duration, float hz, float gain, float decay, const std::vector<float>& ratios);
    /// Filtered noise: one-pole low pass gliding from `fromCutoff` to `toCutoff` Hz; `highPass` removes
    /// what lies below the low pass of `highPassHz` (0: none).
    void Noise(float start, float duration, float gain, float fromCutoff, float toCutoff, Envelope envelope, uint32_t seed,
               float highPassHz = 0.0f);
    /// A drum thump: a sine whose pitch drops fast.
    void Thump(float start, float gain, float fromHz, float toHz, float decay);
    /// Feedback echo over the whole buffer.
    void Echo(float delay, float feedback, float mix);
    /// Soft clipping; `drive` above 1 adds punch.
    void Saturate(float drive);
    /// Scales so that the loudest sample is `peak`.
    void Normalize(float peak);
    std::vector<float> Take();
    /// Adds another synth's samples (of the same length) to these: voices made apart, mixed.
    void Mix(const Synth& other);

    /// Frequency of a MIDI note number (69 = A4 = 440 Hz).
    static float NoteHz(float midi);

private:
    void Add(long index, float value);
    // Attack and release of an envelope (the decay is applied by the caller).
    static float Shape(const Envelope& envelope, float t, float duration);

    std::vector<float> mBuffer;
    bool mLoop;
};

/// A tiny deterministic random source for synthesis (the shared game Random stays untouched).
class SynthRandom {
public:
    explicit SynthRandom(uint32_t seed) : mState(seed != 0 ? seed : 0x9e3779b9u) {}
    /// Uniform in -1..1.
    float Signed();
    /// Uniform in 0..1.
    float Unit() { return 0.5f * (Signed() + 1.0f); }

private:
    uint32_t mState;
};

} // namespace bf
