/*
 * Runs a sound on two tracks: play state kept on game time, and a mixer voice whose channel is in
 * mChannel, -1 for none. Play starts both and Stop ends both. In between, the audio system calls
 * SyncVoice at the end of a frame, which passes on fresh gain and pan or gives the voice up once
 * the clip is over.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace bf {

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() { ReleaseVoice(); }

void AudioSource::Play() {
    // The old voice must go before mChannel is overwritten below, or it would play on with nothing
    // left to stop it.
    ReleaseVoice();
    if (!clip || clip->samples().empty()) {
        mPlaying = false;
        return;
    }
    mPlaying = true;
    mStartTime = Engine::Current().preciseTime();
    if (AudioSystem* system = AudioSystem::Instance()) {
        mChannel = system->StartVoice(*this, *clip, loop, EffectiveGain(), EffectivePan());
    }
}

void AudioSource::Stop() {
    mPlaying = false;
    ReleaseVoice();
}

bool AudioSource::isPlaying() const {
    // mPlaying stays true after a clip that does not loop runs out; the elapsed time below is what
    // ends it.
    if (!mPlaying || !clip)
        return false;
    if (loop)
        return true;
    // Game time decides, so a run without a device behaves the same as one with it.
    return Engine::Current().preciseTime() - mStartTime < static_cast<double>(clip->length());
}

float AudioSource::time() const {
    if (!isPlaying())
        return 0.0f;
    double elapsed = Engine::Current().preciseTime() - mStartTime;
    // A looping clip of 2 seconds started 5 seconds ago reads 1.
    return static_cast<float>(loop ? std::fmod(elapsed, static_cast<double>(clip->length())) : elapsed);
}

float AudioSource::EffectiveGain() const {
    if (mute)
        return 0.0f;
    float groupVolume = group == AudioGroup::Music ? AudioSystem::musicVolume() : AudioSystem::sfxVolume();
    float gain = std::clamp(volume, 0.0f, 1.0f) * groupVolume;
    float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    if (blend > 0.0f) {
        float distance = glm::length(transform().position() - AudioListener::ListenerPosition());
        // Kept above zero for the division below; the upper bound is raised to at least this value
        // because clamp needs its bounds in order.
        float nearEdge = std::max(minDistance, 0.001f);
        float d = std::clamp(distance, nearEdge, std::max(maxDistance, nearEdge));
        // With minDistance 10 and a distance of 40 the falloff is 0.25; a blend of 0.5 softens
        // that to 0.5 + 0.125 = 0.625.
        gain *= (1.0f - blend) + blend * (nearEdge / d);
    }
    return gain;
}

float AudioSource::EffectivePan() const {
    float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    if (blend <= 0.0f)
        return 0.0f;
    glm::vec3 toSource = transform().position() - AudioListener::ListenerPosition();
    // Too close to have a meaningful direction, so it plays in the middle.
    if (glm::length(toSource) < 1e-4f)
        return 0.0f;
    // The bearing in the listener's own horizontal plane, so a sound below a camera that looks
    // down pans as far as one at eye height; one behind comes back towards the middle.
    glm::quat rotation = AudioListener::ListenerRotation();
    float side = glm::dot(toSource, rotation * glm::vec3(1.0f, 0.0f, 0.0f));
    float ahead = std::abs(glm::dot(toSource, rotation * glm::vec3(0.0f, 0.0f, 1.0f)));
    float bearing = glm::degrees(std::atan2(side, ahead));
    float width = std::clamp(AudioListener::ListenerPanAngle(), 1.0f, 90.0f);
    // A bearing of 30 degrees with a pan angle of 60 gives 0.5 at full blend; from 60 degrees on
    // it stays at 1.
    return std::clamp(blend * bearing / width, -1.0f, 1.0f);
}

void AudioSource::OnEnable() {
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::SyncVoice() {
    // A source that got no voice when it started is not given one later; it stays silent until the
    // next Play.
    if (mChannel < 0)
        return;
    AudioSystem* system = AudioSystem::Instance();
    if (system == nullptr) {
        mChannel = -1;
        return;
    }
    if (!isPlaying()) {
        ReleaseVoice();
        return;
    }
    system->SetVoice(*this, mChannel, EffectiveGain(), EffectivePan());
}

void AudioSource::ReleaseVoice() {
    // StopVoice checks the owner, so a channel since taken by another source is left alone.
    if (mChannel >= 0)
        if (AudioSystem* system = AudioSystem::Instance())
            system->StopVoice(*this, mChannel);
    mChannel = -1;
}

void AudioSource::RegisterType() {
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
}

} // namespace bf
