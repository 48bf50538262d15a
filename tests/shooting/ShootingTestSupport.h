#pragma once

#include "TestSandbox.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/EngineTypes.h"
#include "engine/scene/SceneFile.h"
#include "data/AccountConfig.h"
#include "data/ConfigManager.h"
#include "data/DataManager.h"
#include "flow/MainUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/GameSounds.h"
#include "shooting/PlayerControl.h"
#include "shooting/ProjectileThrow.h"
#include "shooting/ShootingTypes.h"
#include "shooting/TouchManager.h"
#include "structure/StructureTypes.h"
#include "ui/GameSprites.h"
#include "ui/UiTypes.h"
#include "ui/BattelPanel.h"
#include "ui/FailPanel.h"
#include "ui/HomePanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

namespace bf::test {

/// A headless engine in the sandbox with the real input path (scripted events), the engine's
/// and the shooting module's types and the repository's scenes.
class ShootingFixture : public SandboxTest {
protected:
    void SetUp() override {
        mEngine = std::make_unique<Engine>(Engine::Options{true, 7});
        InputSystem::Options input;
        input.sdl = false;
        InputSystem::Install(*mEngine, input);
        RegisterEngineTypes();
        RegisterShootingTypes();
        RegisterStructureTypes(); // the projectiles carry their impact behaviour
        RegisterUiTypes();        // the test scene's ammunition buttons
        GameSprites::Register();
        GameSounds::Register();
        SceneFile::InstallSceneSource();
    }
    void TearDown() override { mEngine.reset(); }

    /// Loads the shooting test scene and runs the first frame (so every Start has run).
    void LoadTestScene() {
        SceneManager::LoadSceneNow("ShootingTest");
        Step();
        ASSERT_NE(PlayerControl::mInstance, nullptr);
        mRig = PlayerControl::mInstance;
        mShots = &*mRig->mTouchManager;
        GameObject* shootPoint = GameObject::Find("ShootPoint");
        ASSERT_NE(shootPoint, nullptr);
        mLauncher = shootPoint->GetComponent<ProjectileThrow>();
        ASSERT_NE(mLauncher, nullptr);
        ASSERT_NE(Camera::main(), nullptr);
        mAim = glm::vec2(Camera::main()->WorldToScreenPoint(cBlocksCentre));
    }

    /// The account managers of the main UI, kept across scene loads; the account starts with its defaults.
    void WithAccount() {
        mEngine->BeginBuild();
        GameObject* object = GameObject::Create("Managers");
        mData = object->AddComponent<DataManager>();
        mData->mSyncSaves = false;
        auto* converter = object->AddComponent<AccountConfig>();
        auto* config = object->AddComponent<ConfigManager>();
        config->mCSVConverterList.push_back(Ref<CSVConverter>(converter));
        mEngine->EndBuild();
        SceneManager::DontDestroyOnLoad(object);
    }
    std::string AccountValue(const std::string& path) {
        DataItemPtr item = mData->getDataItemDeep(path);
        return item ? item->mValue : std::string("<missing>");
    }

    /// The main UI as the shot controller sees it: the controller and the home, battle and
    /// failure panels, with their callbacks off so that only the calls under test run.
    void WithMainUI() {
        mEngine->BeginBuild();
        GameObject* root = GameObject::Create("MainUI");
        auto* ui = root->AddComponent<MainUI>();
        auto child = [root](const std::string& name) {
            GameObject* object = GameObject::Create(name);
            object->transform().SetParent(&root->transform());
            return object;
        };
        GameObject* homeObject = child("HomePanel");
        mHome = homeObject->AddComponent<HomePanel>();
        for (Ref<Image>* image : {&mHome->mSingleCountImage, &mHome->mFourCountImage, &mHome->mPierceCountImage, &mHome->mLaserCountImage})
            *image = child("Image")->AddComponent<Image>();
        for (Ref<Text>* text : {&mHome->mSingleCountText, &mHome->mFourCountText, &mHome->mPierceCountText, &mHome->mLaserCountText})
            *text = child("Text")->AddComponent<Text>();
        mHome->mShotStarBtn = child("StartHint");
        mHome->mOutText = child("OutText");
        GameObject* battle = child("BattelPanel");
        auto* battelPanel = battle->AddComponent<BattelPanel>();
        battelPanel->mPass_per = child("Bar")->AddComponent<Image>();
        battelPanel->mLevelText = child("Level")->AddComponent<Text>();
        battelPanel->mNextLevelText = child("Next")->AddComponent<Text>();
        GameObject* fail = child("FailPanel");
        mFail = fail->AddComponent<FailPanel>();
        ui->mHomePanel = mHome;
        ui->mBattelPanel = battelPanel;
        ui->mFailPanel = mFail;
        mEngine->EndBuild();
        for (Behaviour* b : std::initializer_list<Behaviour*>{ui, mHome, battelPanel, mFail})
            b->SetEnabled(false);
        mHome->mOutText->SetActive(false);
        fail->SetActive(false);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            mEngine->Frame();
    }
    /// Feeds one pointer event into the next frame and runs it.
    void Press(glm::vec2 at) { Feed(ScriptedEvent::Down(at)); }
    void Drag(glm::vec2 to) { Feed(ScriptedEvent::Move(to)); }
    void Release(glm::vec2 at) { Feed(ScriptedEvent::Up(at)); }
    void Feed(const ScriptedEvent& event) {
        ScriptedInput::Queue(event);
        Step();
    }

    /// Projectiles of a template now in the scenes (by their object name).
    static int CountObjects(const std::string& name) {
        int count = 0;
        for (int i = 0; i < SceneManager::sceneCount(); ++i)
            for (const auto& object : SceneManager::GetSceneAt(i)->objects())
                if (!object->IsDestroyPending() && object->name() == name)
                    ++count;
        return count;
    }

    /// The middle of the front face of the test scene's wall of blocks, and its screen point.
    static constexpr glm::vec3 cBlocksCentre{0.0f, 2.0f, 17.5f};
    glm::vec2 mAim{0.0f};

    std::unique_ptr<Engine> mEngine;
    PlayerControl* mRig = nullptr;
    TouchManager* mShots = nullptr;
    ProjectileThrow* mLauncher = nullptr;
    DataManager* mData = nullptr;
    HomePanel* mHome = nullptr;
    FailPanel* mFail = nullptr;
};

} // namespace bf::test
