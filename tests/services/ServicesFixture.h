#pragma once

#include "TestSandbox.h"
#include "data/AccountConfig.h"
#include "data/ConfigManager.h"
#include "data/DataManager.h"
#include "data/IDAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Rumble.h"
#include "services/AdManager.h"
#include "services/AttributionSdk.h"
#include "services/SocialSdk.h"
#include "services/AudioManager.h"
#include "services/AudioObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace bf::test {

/// A headless engine in the sandbox, and the data and configuration managers with a loaded
/// account, as the main UI scene has them.
class ServicesFixture : public SandboxTest {
protected:
    void SetUp() override { StartEngine(); }
    void TearDown() override { mEngine.reset(); }

    void StartEngine() { mEngine = std::make_unique<Engine>(Engine::Options{true, 7}); }

    /// A new run on the same data folder: a fresh engine and fresh managers.
    void Restart() {
        mEngine.reset();
        MainThreadDispatcher::Clear();
        Preferences::Reload();
        StartEngine();
        BuildManagers();
    }

    /// The data manager, the account set-up and the configuration manager.
    void BuildManagers() {
        mEngine->BeginBuild();
        GameObject* managers = GameObject::Create("Managers");
        managers->AddComponent<DataManager>()->mSyncSaves = false;
        auto* converter = managers->AddComponent<AccountConfig>();
        auto* config = managers->AddComponent<ConfigManager>();
        config->mCSVConverterList.push_back(Ref<CSVConverter>(converter));
        mEngine->EndBuild();
    }

    /// An audio manager with a music source and a pool of `poolSize` objects.
    AudioManager* BuildAudio(int poolSize = 1) {
        mEngine->BeginBuild();
        GameObject* root = GameObject::Create("AudioManager");
        auto* audio = root->AddComponent<AudioManager>();
        GameObject* music = GameObject::Create("BGM");
        music->transform().SetParent(&root->transform(), false);
        audio->mBGMAudio = music->AddComponent<AudioSource>();
        audio->mBGMAudio->loop = true;
        audio->mBGMAudio->group = AudioGroup::Music;
        for (int i = 0; i < poolSize; ++i) {
            GameObject* object = GameObject::Create("AudioObject");
            object->transform().SetParent(&root->transform(), false);
            auto* pooled = object->AddComponent<AudioObject>();
            pooled->mAudioSource = object->AddComponent<AudioSource>();
            pooled->mAudioSource->spatialBlend = 1.0f;
            object->SetActive(false);
            audio->mAudioList.emplace_back(pooled);
        }
        mEngine->EndBuild();
        return audio;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            mEngine->Frame();
    }

    static std::string Value(const std::string& path) {
        DataItemPtr item = DataManager::mInstance->getDataItemDeep(path);
        return item ? item->mValue : "<missing>";
    }

    static std::string LogText() { return TestSandbox::LogText(); }

    std::unique_ptr<Engine> mEngine;
};

} // namespace bf::test
