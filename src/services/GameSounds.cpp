#include "services/GameSounds.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/Synth.h"
#include "engine/core/ParallelJobs.h"

#include <cstdint>
#include <vector>

namespace bf {
namespace {

using Wave = Synth::Wave;

// A cannon: a deep falling boom, a crack of noise and a click for the attack.
std::vector<float> Cannon(float pitch, float length, float brightness, uint32_t seed) {
    Synth s(length);
    s.Tone(0.0f, length, Wave::Sine, 160.0f * pitch, 42.0f * pitch, 1.0f, {0.001f, length * 0.3f, 0.05f}, 0.07f);
    s.Tone(0.0f, 0.25f, Wave::Triangle, 90.0f * pitch, 60.0f * pitch, 0.35f, {0.002f, 0.08f, 0.02f});
    s.Noise(0.0f, length * 0.8f, 0.9f, 5000.0f * brightness, 250.0f, {0.0005f, 0.12f, 0.05f}, seed);
    s.Noise(0.0f, 0.012f, 0.6f, 12000.0f, 8000.0f, {0.0002f, 0.003f, 0.002f}, seed + 1);
    s.Saturate(2.2f);
    s.Normalize(0.92f);
    return s.Take();
}

// Four light cannon pops 0.44 s apart, one for each ball of the burst.
std::vector<float> Burst() {
    Synth s(1.9f);
    for (int i = 0; i < 4; ++i) {
        float t = 0.44f * static_cast<float>(i);
        float lift = 1.0f + 0.04f * static_cast<float>(i);
        s.Thump(t, 0.8f, 240.0f * lift, 70.0f * lift, 0.07f);
        s.Noise(t, 0.3f, 0.6f, 7000.0f, 400.0f, {0.0005f, 0.05f, 0.03f}, 40u + static_cast<uint32_t>(i));
    }
    s.Saturate(1.8f);
    s.Normalize(0.88f);
    return s.Take();
}

// A rising whoosh with a metallic ring: a shot that goes through things.
std::vector<float> Pierce() {
    Synth s(1.0f);
    s.Thump(0.0f, 0.8f, 200.0f, 60.0f, 0.08f);
    s.Noise(0.0f, 0.45f, 0.7f, 600.0f, 7000.0f, {0.02f, 0.0f, 0.25f}, 71u, 300.0f);
    s.Bell(0.02f, 0.95f, 1320.0f, 0.35f, 0.3f, {1.0f, 2.76f, 5.4f});
    s.Tone(0.0f, 0.3f, Wave::Saw, 400.0f, 1600.0f, 0.12f, {0.005f, 0.12f, 0.05f});
    s.Saturate(1.5f);
    s.Normalize(0.88f);
    return s.Take();
}

// A bright falling zap with a little wobble.
std::vector<float> Laser() {
    Synth s(0.38f);
    s.Tone(0.0f, 0.36f, Wave::Square, 2100.0f, 260.0f, 0.35f, {0.001f, 0.14f, 0.04f}, 0.0f, 32.0f, 0.04f);
    s.Tone(0.0f, 0.36f, Wave::Saw, 1050.0f, 130.0f, 0.3f, {0.001f, 0.16f, 0.04f});
    s.Tone(0.0f, 0.12f, Wave::Sine, 3000.0f, 1500.0f, 0.2f, {0.001f, 0.03f, 0.02f});
    s.Normalize(0.8f);
    return s.Take();
}

// An explosion: a deep thump, a roar of noise whose brightness dies away, and crackle.
std::vector<float> Explosion(float length, float size, uint32_t seed) {
    Synth s(length);
    s.Thump(0.0f, 1.0f, 110.0f / size, 32.0f, 0.12f * size);
    s.Noise(0.0f, length, 1.0f, 7000.0f, 120.0f, {0.002f, 0.25f * size, 0.2f}, seed);
    s.Noise(0.0f, length, 0.5f, 400.0f, 80.0f, {0.01f, 0.4f * size, 0.3f}, seed + 1);
    SynthRandom random(seed + 2);
    for (int i = 0; i < 14; ++i) {
        float t = 0.04f + 0.6f * size * random.Unit() * random.Unit();
        s.Noise(t, 0.02f, 0.5f * random.Unit(), 9000.0f, 3000.0f, {0.0005f, 0.005f, 0.005f}, seed + 10u + static_cast<uint32_t>(i),
                800.0f);
    }
    s.Saturate(2.5f);
    s.Normalize(0.95f);
    return s.Take();
}

// A structure coming down: a long low rumble with blocks knocking on the way.
std::vector<float> Rumble() {
    const float length = 2.8f;
    Synth s(length);
    s.Noise(0.0f, length, 1.0f, 180.0f, 90.0f, {0.25f, 1.2f, 1.0f}, 301u);
    s.Noise(0.0f, length, 0.3f, 900.0f, 300.0f, {0.1f, 0.6f, 0.8f}, 302u);
    SynthRandom random(303u);
    float t = 0.05f;
    for (int i = 0; i < 18 && t < length - 0.4f; ++i) {
        float pitch = 70.0f + 50.0f * random.Unit();
        s.Thump(t, 0.5f + 0.4f * random.Unit(), pitch * 1.8f, pitch * 0.6f, 0.06f + 0.05f * random.Unit());
        s.Noise(t, 0.05f, 0.25f * random.Unit(), 3500.0f, 1200.0f, {0.0005f, 0.015f, 0.01f}, 320u + static_cast<uint32_t>(i),
                500.0f);
        t += 0.06f + 0.22f * random.Unit() * (1.0f + t / length);
    }
    s.Saturate(1.6f);
    s.Normalize(0.9f);
    return s.Take();
}

std::vector<float> Click() {
    Synth s(0.06f);
    s.Tone(0.0f, 0.05f, Wave::Sine, 1900.0f, 900.0f, 0.8f, {0.0005f, 0.012f, 0.01f}, 0.01f);
    s.Noise(0.0f, 0.01f, 0.3f, 9000.0f, 6000.0f, {0.0002f, 0.002f, 0.003f}, 401u, 2000.0f);
    s.Normalize(0.7f);
    return s.Take();
}

std::vector<float> Coin() {
    Synth s(0.5f);
    s.Tone(0.0f, 0.08f, Wave::Square, Synth::NoteHz(83), Synth::NoteHz(83), 0.3f, {0.001f, 0.0f, 0.01f});
    s.Tone(0.075f, 0.42f, Wave::Square, Synth::NoteHz(88), Synth::NoteHz(88), 0.3f, {0.001f, 0.14f, 0.05f});
    s.Bell(0.075f, 0.42f, Synth::NoteHz(88), 0.25f, 0.2f, {1.0f, 2.0f});
    s.Normalize(0.7f);
    return s.Take();
}

// A lid creaks open, thumps, and a sparkle of bells rises out.
std::vector<float> ChestOpen() {
    Synth s(1.6f);
    s.Tone(0.0f, 0.4f, Wave::Saw, 95.0f, 150.0f, 0.25f, {0.03f, 0.0f, 0.08f}, 0.0f, 11.0f, 0.06f);
    s.Noise(0.0f, 0.4f, 0.15f, 1500.0f, 2500.0f, {0.03f, 0.0f, 0.1f}, 501u, 600.0f);
    s.Thump(0.4f, 0.8f, 160.0f, 60.0f, 0.07f);
    const float notes[] = {79, 83, 86, 91, 95};
    for (int i = 0; i < 5; ++i)
        s.Bell(0.48f + 0.07f * static_cast<float>(i), 1.1f, Synth::NoteHz(notes[i]), 0.3f, 0.35f, {1.0f, 2.76f});
    s.Echo(0.12f, 0.3f, 0.25f);
    s.Normalize(0.85f);
    return s.Take();
}

// A short fanfare: a rising arpeggio and a held major chord.
std::vector<float> Victory() {
    Synth s(2.6f);
    const float run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        float t = 0.11f * static_cast<float>(i);
        float hz = Synth::NoteHz(run[i]);
        s.Tone(t, 0.16f, Wave::Square, hz, hz, 0.16f, {0.003f, 0.0f, 0.04f});
        s.Tone(t, 0.16f, Wave::Triangle, hz, hz, 0.3f, {0.003f, 0.0f, 0.04f});
    }
    const float chord[] = {72, 76, 79, 84, 60};
    for (float note : chord) {
        float hz = Synth::NoteHz(note);
        s.Tone(0.46f, 2.1f, Wave::Triangle, hz, hz, 0.22f, {0.01f, 1.2f, 0.5f}, 0.0f, 5.5f, 0.004f);
        s.Tone(0.46f, 2.1f, Wave::Square, hz, hz, 0.05f, {0.01f, 0.6f, 0.5f});
    }
    s.Thump(0.46f, 0.6f, 150.0f, 50.0f, 0.1f);
    s.Noise(0.46f, 1.2f, 0.12f, 9000.0f, 5000.0f, {0.002f, 0.35f, 0.3f}, 601u, 3000.0f);
    s.Echo(0.18f, 0.3f, 0.2f);
    s.Normalize(0.8f);
    return s.Take();
}

// A sad falling sting: three short notes sliding down, and a long last one.
std::vector<float> Failure() {
    Synth s(2.0f);
    const float notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        float t = 0.3f * static_cast<float>(i);
        float hz = Synth::NoteHz(notes[i]);
        s.Tone(t, 0.28f, Wave::Saw, hz, hz * 0.97f, 0.18f, {0.01f, 0.3f, 0.06f});
        s.Tone(t, 0.28f, Wave::Triangle, hz * 0.5f, hz * 0.485f, 0.3f, {0.01f, 0.3f, 0.06f});
    }
    float last = Synth::NoteHz(64);
    s.Tone(0.9f, 1.05f, Wave::Saw, last, last * 0.94f, 0.18f, {0.02f, 0.7f, 0.4f}, 0.0f, 5.0f, 0.012f);
    s.Tone(0.9f, 1.05f, Wave::Triangle, last * 0.5f, last * 0.47f, 0.32f, {0.02f, 0.7f, 0.4f}, 0.0f, 5.0f, 0.012f);
    s.Echo(0.2f, 0.25f, 0.15f);
    s.Normalize(0.75f);
    return s.Take();
}

// Eight bars at 100 beats a minute, C G Am F C G F G: a soft pad, a plucked arpeggio, a bass
// line and light drums. Built on a wrapping buffer so the loop joins without a seam.
std::vector<float> MusicLoop() {
    const float beat = 0.6f;
    const float bar = 4.0f * beat;
    const int bars = 8;
    Synth s(bar * static_cast<float>(bars), true);
    struct Chord {
        float bass;
        float notes[3];
    };
    const Chord chords[bars] = {{36, {60, 64, 67}}, {31, {59, 62, 67}}, {33, {60, 64, 69}}, {29, {60, 65, 69}},
                                {36, {60, 64, 67}}, {31, {59, 62, 67}}, {29, {60, 65, 69}}, {31, {59, 62, 67}}};
    const int arp[2][8] = {{0, 1, 2, 1, 3, 2, 1, 2}, {0, 2, 1, 3, 2, 3, 1, 2}};
    // Each bar is voiced on its own thread into a buffer of the whole loop (notes ring over the
    // bar line and wrap), then the bars are mixed: the loop is ready in a fraction of the time.
    std::vector<Synth> parts(bars, Synth(bar * static_cast<float>(bars), true));
    auto voiceBar = [&](int b) {
        Synth& voice = parts[static_cast<size_t>(b)];
        const Chord& c = chords[b];
        float t0 = bar * static_cast<float>(b);
        for (float note : c.notes) {
            float hz = Synth::NoteHz(note);
            voice.Tone(t0, bar + 0.5f, Wave::Triangle, hz, hz, 0.045f, {0.35f, 0.0f, 0.6f}, 0.0f, 4.0f, 0.003f);
            voice.Tone(t0, bar + 0.5f, Wave::Sine, hz * 0.5f, hz * 0.5f, 0.04f, {0.35f, 0.0f, 0.6f});
        }
        // Bass: root on 1, 2-and and 3, the fifth on 4.
        const float bassBeats[] = {0.0f, 1.5f, 2.0f, 3.0f};
        for (int i = 0; i < 4; ++i) {
            float note = c.bass + 12.0f + (i == 3 ? 7.0f : 0.0f);
            float hz = Synth::NoteHz(note);
            float len = i == 0 ? 1.4f * beat : 0.9f * beat;
            voice.Tone(t0 + bassBeats[i] * beat, len, Wave::Sine, hz, hz, 0.32f, {0.005f, 0.35f, 0.08f});
            voice.Tone(t0 + bassBeats[i] * beat, len, Wave::Triangle, hz, hz, 0.08f, {0.005f, 0.2f, 0.08f});
        }
        // Plucked arpeggio in eighths, an octave up; the second half of the loop varies it.
        for (int i = 0; i < 8; ++i) {
            int index = arp[b / 4][i];
            float note = index == 3 ? c.notes[0] + 12.0f : c.notes[index];
            float hz = Synth::NoteHz(note + 12.0f);
            float t = t0 + 0.5f * beat * static_cast<float>(i);
            voice.Tone(t, 0.5f, Wave::Triangle, hz, hz, 0.07f, {0.003f, 0.16f, 0.1f});
            voice.Tone(t, 0.3f, Wave::Sine, hz * 2.0f, hz * 2.0f, 0.015f, {0.002f, 0.06f, 0.05f});
        }
        // Drums: kick on 1 and 3, a soft clap on 2 and 4, closed hats on the off-beats.
        for (int i = 0; i < 4; ++i) {
            float t = t0 + beat * static_cast<float>(i);
            uint32_t seed = 700u + static_cast<uint32_t>(b * 8 + i);
            if (i % 2 == 0)
                voice.Thump(t, 0.42f, 130.0f, 48.0f, 0.09f);
            else
                voice.Noise(t, 0.16f, 0.1f, 2800.0f, 1800.0f, {0.001f, 0.045f, 0.04f}, seed, 700.0f);
            voice.Noise(t + 0.5f * beat, 0.05f, 0.05f, 11000.0f, 9000.0f, {0.0005f, 0.015f, 0.02f}, seed + 100u, 5000.0f);
        }
    };
    RunParallelJobs(static_cast<size_t>(bars), [&](size_t b) { voiceBar(static_cast<int>(b)); });
    for (const Synth& part : parts)
        s.Mix(part);
    s.Echo(0.45f, 0.25f, 0.12f);
    s.Saturate(1.1f);
    s.Normalize(0.7f);
    return s.Take();
}

} // namespace

void GameSounds::Register() {
    // The second number is the recipe's version: raise it with any change to that recipe, or
    // players keep hearing the clip made by the old one.
    AudioClips::RegisterRecipe("cannon_1", [] { return Cannon(1.0f, 1.1f, 1.0f, 11u); }, 1);
    AudioClips::RegisterRecipe("cannon_2", [] { return Cannon(1.2f, 0.9f, 1.4f, 23u); }, 1);
    AudioClips::RegisterRecipe("burst", Burst, 1);
    AudioClips::RegisterRecipe("pierce", Pierce, 1);
    AudioClips::RegisterRecipe("laser", Laser, 1);
    AudioClips::RegisterRecipe("explosion_1", [] { return Explosion(1.0f, 0.8f, 101u); }, 1);
    AudioClips::RegisterRecipe("explosion_2", [] { return Explosion(1.4f, 1.0f, 131u); }, 1);
    AudioClips::RegisterRecipe("explosion_3", [] { return Explosion(1.9f, 1.3f, 167u); }, 1);
    AudioClips::RegisterRecipe("rumble", Rumble, 1);
    AudioClips::RegisterRecipe("ui_click", Click, 1);
    AudioClips::RegisterRecipe("coin", Coin, 1);
    AudioClips::RegisterRecipe("chest_open", ChestOpen, 1);
    AudioClips::RegisterRecipe("victory", Victory, 1);
    AudioClips::RegisterRecipe("failure", Failure, 1);
    AudioClips::RegisterRecipe("music_loop", MusicLoop, 1);
}

} // namespace bf
