/*
 * Plays one-shot sounds through reusable objects and music through a single source, with both
 * switches stored in the game's data. PlayAudio claims an idle object and sets its timer;
 * AudioObject::Update later clears the in-use flag, which is what lets FreeObject hand it out
 * again. When nothing is idle, GrowPool builds another from the first list entry. Start must load
 * the saved data before reading the switches.
 */
#include "services/AudioManager.h"

#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "services/ServiceData.h"

#include <stdexcept>

namespace bf {

AudioManager* AudioManager::mInstance = nullptr;

AudioManager::AudioManager() { mInstance = this; }

// Clears the pointer only if it still refers to this object, so a manager created later stays
// registered.
AudioManager::~AudioManager() {
    if (mInstance == this)
        mInstance = nullptr;
}

void AudioManager::Awake() { SceneManager::DontDestroyOnLoad(&gameObject()); }

void AudioManager::OnDestroy() {
    if (mInstance == this)
        mInstance = nullptr;
}

void AudioManager::Start() {
    DataManager& data = ServiceData::Data();
    auto createDefaults = [&data] {
        data.AddData("Audio.AudioOn", "True", "");
        data.AddData("Audio.MusicOn", "True", "");
        data.SaveDataItem("Audio", "Audio.dat");
    };
    // A missing file comes back from its backup; an unreadable one is moved aside and
    // replaced, so the switches never stop the game.
    data.LoadDataItemOrRecover("Audio", "Audio.dat", createDefaults);
    // These replace whatever the scene fields held; true is the fallback passed for each switch.
    mIsAudioOn = ServiceData::ReadSwitch("Audio.AudioOn", true);
    mIsMusicOn = ServiceData::ReadSwitch("Audio.MusicOn", true);
}

// The clip, position and timer are set before the object is activated, so it never wakes with the
// previous sound's values. A delayTime of zero or less ends the sound at the object's next update.
void AudioManager::PlayAudio(const AudioClipPtr& clip, const glm::vec3& position, float delayTime) {
    if (!mIsAudioOn)
        return;
    AudioObject& object = FreeObject();
    object.mIsInUse = true;
    object.mAudioSource->clip = clip;
    object.transform().SetPosition(position);
    object.mCurrentTime = delayTime;
    object.gameObject().SetActive(true);
    object.mAudioSource->Play();
}

// Takes the first idle entry and skips empty references. The pool grows only when this scan finds
// nothing: starting from one object, three overlapping sounds leave three entries, and nothing
// here shrinks the list.
AudioObject& AudioManager::FreeObject() {
    for (const Ref<AudioObject>& object : mAudioList)
        if (object && !object->mIsInUse)
            return *object;
    return GrowPool();
}

AudioObject& AudioManager::GrowPool() {
    // The front entry must stay valid for as long as the pool may grow, even when other entries
    // are usable.
    if (mAudioList.empty() || !mAudioList.front())
        throw std::logic_error("AudioManager needs at least one AudioObject in mAudioList as the pool's template");
    const AudioObject& model = *mAudioList.front();
    const AudioSource* modelSource = model.mAudioSource.get();

    GameObject* copy = GameObject::Create(model.gameObject().name(), gameObject().scene());
    copy->tag = model.gameObject().tag;
    copy->layer = model.gameObject().layer;
    // Copies hang under the manager, taking the template's local rotation and scale; the position
    // is left to PlayAudio.
    copy->transform().SetParent(&transform(), false);
    copy->transform().SetLocalRotation(model.transform().localRotation());
    copy->transform().SetLocalScale(model.transform().localScale());
    auto* source = copy->AddComponent<AudioSource>();
    if (modelSource != nullptr) {
        source->volume = modelSource->volume;
        source->mute = modelSource->mute;
        source->spatialBlend = modelSource->spatialBlend;
        source->minDistance = modelSource->minDistance;
        source->maxDistance = modelSource->maxDistance;
        source->group = modelSource->group;
        source->loop = modelSource->loop;
    }
    // Not taken from the template: a copy must stay silent until PlayAudio starts it.
    source->playOnAwake = false;
    auto* object = copy->AddComponent<AudioObject>();
    object->mAudioSource = source;
    object->mIsInUse = false;
    copy->SetActive(false);
    mAudioList.emplace_back(object);
    return *object;
}

// Does not consult mIsMusicOn, so the caller decides whether music is allowed, as SetMusicOn does.
void AudioManager::PlayBGM(const AudioClipPtr& clip) {
    mBGMAudio->Stop();
    mBGMAudio->clip = clip;
    mBGMAudio->Play();
}

void AudioManager::StopPlayBGM() { mBGMAudio->Stop(); }

// Affects new sounds only; those already playing run until their timers end.
void AudioManager::SetAudioOn(bool is_on) {
    mIsAudioOn = is_on;
    DataManager& data = ServiceData::Data();
    data.AddData("Audio.AudioOn", ServiceData::SwitchText(is_on), "");
    data.SaveDataItem("Audio", "Audio.dat");
}

void AudioManager::SetMusicOn(bool is_on) {
    mIsMusicOn = is_on;
    DataManager& data = ServiceData::Data();
    data.AddData("Audio.MusicOn", ServiceData::SwitchText(is_on), "");
    data.SaveDataItem("Audio", "Audio.dat");
    if (mIsMusicOn)
        PlayBGM(Musicclip);
    else
        mBGMAudio->Stop();
}

void AudioManager::RegisterType() {
    TypeRegistry::Register<AudioManager>("AudioManager")
        .Field("mAudioList", &AudioManager::mAudioList)
        .Field("mIsAudioOn", &AudioManager::mIsAudioOn)
        .Field("mIsMusicOn", &AudioManager::mIsMusicOn)
        .Field("mBGMAudio", &AudioManager::mBGMAudio)
        .Field("Musicclip", &AudioManager::Musicclip)
        .Field("mBullet", &AudioManager::mBullet)
        .Field("mNitroLoop", &AudioManager::mNitroLoop)
        .Field("mTurnLoop", &AudioManager::mTurnLoop)
        .Field("mTurnFinish", &AudioManager::mTurnFinish);
}

} // namespace bf
