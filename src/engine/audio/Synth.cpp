#include "engine/audio/Synth.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/SineTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bf {

namespace {
constexpr float cRate = static_cast<float>(AudioClip::cSampleRate);
constexpr float cTwoPi = 2.0f * std::numbers::pi_v<float>;

// Band-limited step correction, so bright waves do not alias into harsh tones.
float PolyBlep(float phase, float step) {
    if (phase < step) {
        float t = phase / step;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - step) {
        float t = (phase - 1.0f) / step;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float OnePoleCoefficient(float cutoff) { return 1.0f - std::exp(-cTwoPi * std::max(cutoff, 1.0f) / cRate); }
} // namespace

float SynthRandom::Signed() {
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    return static_cast<float>(mState) / 2147483648.0f - 1.0f;
}

Synth::Synth(float seconds, bool loop)
    : mBuffer(static_cast<size_t>(std::max(seconds, 0.001f) * cRate), 0.0f), mLoop(loop) {}

float Synth::seconds() const { return static_cast<float>(mBuffer.size()) / cRate; }

float Synth::NoteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

void Synth::Add(long index, float value) {
    long size = static_cast<long>(mBuffer.size());
    if (mLoop) {
        // Voices are shorter than the loop, so one wrap is enough (and far cheaper than %).
        if (index >= size)
            index -= size;
        else if (index < 0)
            index += size;
        if (index < 0 || index >= size)
            return;
    } else if (index < 0 || index >= size)
        return;
    mBuffer[static_cast<size_t>(index)] += value;
}

float Synth::Shape(const Envelope& e, float t, float duration) {
    float a = e.attack > 0.0f && t < e.attack ? t / e.attack : 1.0f;
    float left = duration - t;
    if (e.release > 0.0f && left < e.release)
        a *= std::max(0.0f, left / e.release);
    return a;
}

void Synth::Tone(float start, float duration, Wave wave, float fromHz, float toHz, float gain, Envelope envelope,
                 float glide, float vibratoHz, float vibratoDepth) {
    long first = static_cast<long>(std::lround(start * cRate));
    long count = static_cast<long>(duration * cRate);
    if (count <= 0)
        return;
    // Pitch and decay advance by a constant factor per sample: no pow or exp in the loop.
    double even = std::pow(static_cast<double>(toHz) / fromHz, 1.0 / static_cast<double>(count));
    double glideStep = glide > 0.0f ? std::exp(-1.0 / (glide * cRate)) : 1.0;
    double glideLeft = static_cast<double>(fromHz - toHz);
    double hzEven = fromHz;
    double decayStep = envelope.decay > 0.0f ? std::exp(-1.0 / (envelope.decay * cRate)) : 1.0;
    double decay = 1.0;
    double vibratoPhase = 0.0;
    double vibratoStep = static_cast<double>(vibratoHz) / cRate;
    float phase = 0.0f;
    const SineTable& sine = SineTable::Shared();
    for (long i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / cRate;
        double hz = glide > 0.0f ? toHz + glideLeft : hzEven;
        glideLeft *= glideStep;
        hzEven *= even;
        if (vibratoDepth > 0.0f) {
            hz *= 1.0f + vibratoDepth * sine.At(static_cast<float>(vibratoPhase));
            vibratoPhase += vibratoStep;
            if (vibratoPhase >= 1.0)
                vibratoPhase -= 1.0;
        }
        float step = std::min(static_cast<float>(hz) / cRate, 0.5f);
        float v = 0.0f;
        switch (wave) {
        case Wave::Sine:
            v = sine.At(phase);
            break;
        case Wave::Triangle:
            v = 1.0f - 4.0f * std::abs(phase - 0.5f);
            break;
        case Wave::Square:
            v = (phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, step) - PolyBlep(std::fmod(phase + 0.5f, 1.0f), step);
            break;
        case Wave::Saw:
            v = 2.0f * phase - 1.0f - PolyBlep(phase, step);
            break;
        }
        Add(first + i, v * gain * static_cast<float>(decay) * Shape(envelope, t, duration));
        decay *= decayStep;
        phase += step;
        if (phase >= 1.0f)
            phase -= 1.0f;
    }
}

void Synth::Bell(float start, float duration, float hz, float gain, float decay, const std::vector<float>& ratios) {
    float partialGain = gain;
    for (size_t k = 0; k < ratios.size(); ++k) {
        // Higher partials die sooner, as on a struck bar.
        Tone(start, duration, Wave::Sine, hz * ratios[k], hz * ratios[k], partialGain, {0.001f, decay / (1.0f + k), 0.02f});
        partialGain *= 0.5f;
    }
}

void Synth::Noise(float start, float duration, float gain, float fromCutoff, float toCutoff, Envelope envelope,
                  uint32_t seed, float highPassHz) {
    SynthRandom random(seed);
    long first = static_cast<long>(std::lround(start * cRate));
    long count = static_cast<long>(duration * cRate);
    if (count <= 0)
        return;
    float low = 0.0f, lowOfLow = 0.0f;
    double cutoffStep = std::pow(static_cast<double>(toCutoff) / fromCutoff, 1.0 / static_cast<double>(count));
    double cutoff = fromCutoff;
    float coefficient = OnePoleCoefficient(fromCutoff);
    double decayStep = envelope.decay > 0.0f ? std::exp(-1.0 / (envelope.decay * cRate)) : 1.0;
    double decay = 1.0;
    float highCoefficient = OnePoleCoefficient(highPassHz);
    for (long i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / cRate;
        if ((i & 31) == 0)
            coefficient = OnePoleCoefficient(static_cast<float>(cutoff));
        cutoff *= cutoffStep;
        low += coefficient * (random.Signed() - low);
        float v = low;
        if (highPassHz > 0.0f) {
            lowOfLow += highCoefficient * (low - lowOfLow);
            v = low - lowOfLow;
        }
        Add(first + i, v * gain * static_cast<float>(decay) * Shape(envelope, t, duration));
        decay *= decayStep;
    }
}

void Synth::Thump(float start, float gain, float fromHz, float toHz, float decay) {
    Tone(start, decay * 6.0f, Wave::Sine, fromHz, toHz, gain, {0.001f, decay, 0.02f}, decay * 0.4f);
}

void Synth::Echo(float delay, float feedback, float mix) {
    size_t d = static_cast<size_t>(delay * cRate);
    if (d == 0 || d >= mBuffer.size())
        return;
    std::vector<float> wet(mBuffer.size(), 0.0f);
    // Two passes around a loop let the echo tail cross the seam.
    int passes = mLoop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < mBuffer.size(); ++i) {
            size_t from = i >= d ? i - d : (mLoop ? i + mBuffer.size() - d : mBuffer.size());
            if (from < mBuffer.size())
                wet[i] = (mBuffer[from] + wet[from]) * feedback;
        }
    for (size_t i = 0; i < mBuffer.size(); ++i)
        mBuffer[i] += wet[i] * mix / std::max(feedback, 0.001f);
}

void Synth::Saturate(float drive) {
    float norm = std::tanh(drive);
    for (float& s : mBuffer)
        s = std::tanh(s * drive) / norm;
}

void Synth::Normalize(float peak) {
    float loudest = 0.0f;
    for (float s : mBuffer)
        loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0.0f)
        return;
    float scale = peak / loudest;
    for (float& s : mBuffer)
        s *= scale;
}

std::vector<float> Synth::Take() { return std::move(mBuffer); }

void Synth::Mix(const Synth& other) {
    size_t count = std::min(mBuffer.size(), other.mBuffer.size());
    for (size_t i = 0; i < count; ++i)
        mBuffer[i] += other.mBuffer[i];
}

} // namespace bf
