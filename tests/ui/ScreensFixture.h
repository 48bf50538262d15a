#pragma once

#include "TestSandbox.h"
#include "app/GameTypes.h"
#include "engine/scene/SceneFile.h"

#include "data/Account.h"
#include "data/AccountConfig.h"
#include "data/ConfigManager.h"
#include "data/DataItem.h"
#include "data/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/platform/InputSystem.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/LevelReferee.h"
#include "flow/LoadingUI.h"
#include "flow/MainUI.h"
#include "services/AdManager.h"
#include "services/HouseAdNetwork.h"
#include "services/HouseAdOverlay.h"
#include "services/HouseAdSettings.h"
#include "structure/ModelContrller.h"
#include "ui/BattelPanel.h"
#include "ui/CommonPanel.h"
#include "ui/FailPanel.h"
#include "ui/HomePanel.h"
#include "ui/RateGamePanel.h"
#include "ui/SettingPanel.h"
#include "ui/WinPanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bf::test {

/// A main UI built in code as the scene builds it (managers, loading screen, every panel with
/// its widgets) and level scenes as small fixtures, in the sandbox.
class ScreensFixture : public SandboxTest {
protected:
    void SetUp() override {
        mEngine = std::make_unique<Engine>(Engine::Options{true, 7});
        InputSystem::Install(*mEngine);
        TweenSystem::Install(*mEngine);
        for (int i = 1; i <= 16; ++i) {
            std::string name = LevelName(i);
            SceneManager::RegisterBuilder(name, [this, name](Scene& scene) {
                mLoaded.push_back(name);
                GameObject* root = GameObject::Create("Structure", &scene);
                mModel = root->AddComponent<ModelContrller>();
                for (int b = 0; b < mBlocks; ++b)
                    mModel->mHitbox.emplace_back();
            });
        }
    }

    void TearDown() override {
        if (mAds)
            mAds->WaitIdle();
        Tween::KillAll();
        mEngine.reset();
    }

    /// Starts the real game from "StartUp" and runs frames (at most 240) until Level_01 is in
    /// and the loading screen is gone; the caller asserts what it needs of the result.
    void StartAndPlayUntilTheFirstLevel() {
        SceneManager::LoadSceneNow("StartUp");
        for (int frame = 0; frame < 240; ++frame) {
            mEngine->Frame();
            if (MainUI::mInstance != nullptr && MainUI::mInstance->mCurrentStageName == "Level_01" &&
                !LoadingUI::mInstance->gameObject().activeSelf())
                break;
        }
    }

    /// Switches to the game's real scenes: every type registered, and the level names built
    /// from the real level files instead of the fixture's small levels.
    void UseGameScenes() {
        app::RegisterGameTypes();
        SceneFile::InstallSceneSource();
        for (int i = 1; i <= 16; ++i) {
            std::string name = LevelName(i);
            SceneManager::RegisterBuilder(name, [name](Scene& scene) { SceneFile::Load(SceneFile::PathOfScene(name))->Build(scene); });
        }
    }

    static std::string LevelName(int i) { return (i < 10 ? "Level_0" : "Level_") + std::to_string(i); }

    /// The managers and the main UI; with `startFlow` the main UI loads the saved level.
    void BuildMainUI(bool startFlow = true) {
        Engine& engine = *mEngine;
        engine.BeginBuild();
        GameObject* managers = GameObject::Create("Managers");
        auto* data = managers->AddComponent<DataManager>();
        data->mSyncSaves = false;
        auto* converter = managers->AddComponent<AccountConfig>();
        auto* config = managers->AddComponent<ConfigManager>();
        config->mCSVConverterList.push_back(Ref<CSVConverter>(converter));

        GameObject* loadingObject = GameObject::Create("LoadingUI");
        mLoading = loadingObject->AddComponent<LoadingUI>();
        GameObject* loadingRoot = Child("Root", *loadingObject);
        mLoading->mLoadingRoot = loadingRoot;
        mLoading->mLoadingBG = Child("BG", *loadingRoot)->AddComponent<Image>();
        mLoading->mLoadingProgress = Child("Bar", *loadingRoot)->AddComponent<Image>();
        mLoading->mLoadingProgress->type = ImageType::Filled;

        GameObject* root = GameObject::Create("MainUI");
        root->AddComponent<Canvas>();
        root->AddComponent<RectTransform>();
        GameObject* flowObject = Child("Flow", *root);
        if (!startFlow)
            flowObject->SetActive(false);
        mUi = flowObject->AddComponent<MainUI>();
        GameObject* camera = Child("MainUICamera", *root);
        mUi->mMainUICamera = camera->AddComponent<Camera>();

        GameObject* battle = Child("BattelPanel", *root);
        mBattle = battle->AddComponent<BattelPanel>();
        mBattle->mPass_per = Child("Bar", *battle)->AddComponent<Image>();
        mBattle->mPass_per->type = ImageType::Filled;
        mBattle->mLevelText = Child("Level", *battle)->AddComponent<Text>();
        mBattle->mNextLevelText = Child("Next", *battle)->AddComponent<Text>();

        GameObject* win = Child("WinPanel", *root);
        mWin = win->AddComponent<WinPanel>();
        mWin->mGetChestPlane = Child("ChestPlane", *win);
        mWin->mNextBtn = Child("Next", *win);
        mWin->mChestPer = Child("ChestBar", *win)->AddComponent<Image>();
        mWin->mChestPer->type = ImageType::Filled;
        mWin->mChest_LevelText = Child("Left", *win)->AddComponent<Text>();
        mWin->mChest_NextLevelText = Child("Right", *win)->AddComponent<Text>();
        mWin->mChestAnim = Child("Chest", *win)->AddComponent<Animator>();
        mWin->mLaserAddCountText = Child("LaserAdd", *win)->AddComponent<Text>();
        mWin->mPierceAddCountText = Child("PierceAdd", *win)->AddComponent<Text>();
        mWin->mLaserImage = Child("LaserIcon", *win);
        mWin->mGetChestPlane->SetActive(false);
        win->SetActive(false);

        GameObject* fail = Child("FailPanel", *root);
        mFail = fail->AddComponent<FailPanel>();
        fail->SetActive(false);

        GameObject* home = Child("HomePanel", *root);
        mHome = home->AddComponent<HomePanel>();
        mHome->mSingleCountImage = AmmoButton("Single", *home);
        mHome->mFourCountImage = AmmoButton("Four", *home);
        mHome->mPierceCountImage = AmmoButton("Pierce", *home);
        mHome->mLaserCountImage = AmmoButton("Laser", *home);
        mHome->mSelectSprite = SpriteId::Button;
        mHome->mNoSelectSprite = SpriteId::RoundedPanel;
        mHome->mLockSprite = SpriteId::Lock;
        mHome->mSingleCountText = Child("SingleCount", *home)->AddComponent<Text>();
        mHome->mFourCountText = Child("FourCount", *home)->AddComponent<Text>();
        mHome->mPierceCountText = Child("PierceCount", *home)->AddComponent<Text>();
        mHome->mLaserCountText = Child("LaserCount", *home)->AddComponent<Text>();
        mHome->mShotStarBtn = Child("StartHint", *home);
        mHome->mOutText = Child("OutText", *home);
        mHome->mShotStarBtn->SetActive(false);
        mHome->mOutText->SetActive(false);

        GameObject* coins = Child("CommonPanel", *root);
        mCoins = coins->AddComponent<CommonPanel>();
        mCoins->mMoneyText = Child("Money", *coins)->AddComponent<Text>();
        mCoins->mCoinObj = Child("Coin", *coins);

        GameObject* rate = Child("RateGamePanel", *root);
        mRate = rate->AddComponent<RateGamePanel>();
        for (int i = 0; i < 5; ++i)
            mRate->mStarList.push_back(Child("Star" + std::to_string(i), *rate)->AddComponent<Image>());
        mRate->mBtn_Off = Child("Close", *rate);
        rate->SetActive(false);

        GameObject* settings = Child("SettingPanel", *root);
        mSettings = settings->AddComponent<SettingPanel>();
        mSettings->mSoundImage = Child("Sound", *settings)->AddComponent<Image>();
        mSettings->mHapticImage = Child("Haptic", *settings)->AddComponent<Image>();
        mSettings->mMusicImage = Child("Music", *settings)->AddComponent<Image>();
        settings->SetActive(false);

        mUi->mBattelPanel = mBattle;
        mUi->mWinPanel = mWin;
        mUi->mFailPanel = mFail;
        mUi->mHomePanel = mHome;
        mUi->mCommonPanel = mCoins;
        mUi->mRateGamePanel = mRate;
        engine.EndBuild();
    }

    static GameObject* Child(const std::string& name, GameObject& parent) {
        return RectTransform::CreateObject(name, &parent.transform());
    }
    static Image* AmmoButton(const std::string& name, GameObject& parent) {
        GameObject* button = Child(name, parent);
        button->AddComponent<Animator>();
        return button->AddComponent<Image>();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            mEngine->Frame();
    }
    /// Steps until the main UI has a level scene loaded and the loading screen is gone.
    void UntilLevelLoaded(int limit = 30) {
        for (int i = 0; i < limit; ++i) {
            mEngine->Frame();
            MainUI* ui = MainUI::mInstance;
            LoadingUI* loading = LoadingUI::mInstance;
            if (ui != nullptr && loading != nullptr && !ui->mCurrentStageName.empty() && !loading->gameObject().activeSelf())
                return;
        }
        FAIL() << "no level scene loaded; log:\n" << TestSandbox::LogText();
    }
    void SetLevel(int level) { Account::Save("Account.Level", level); }
    // Blocks come off the fixture structure's standing list until `standing` stand, and the
    // level's referee hears of it as the structure tells it.
    void StandOnly(int standing) {
        mModel->mHitbox.resize(static_cast<size_t>(standing));
        LevelReferee::Current().Standing(mModel.get(), standing);
    }
    // The level's referee counts `shots` fired, as the shot controller reports them.
    static void ShotsFired(int shots) {
        LevelReferee::Current().BeginShots();
        for (int i = 0; i < shots; ++i)
            LevelReferee::Current().ShotFired();
    }

    /// Puts in a house-ad network that answers at once, so the banner comes up (the default
    /// network waits too long for the other screen tests to see one). Call before the start.
    void UseInstantAds() {
        HouseAdSettings settings;
        settings.latencySeconds = 0.0f;
        mAds = std::make_shared<HouseAdNetwork>(settings);
        AdManager::SetNetworkFactory([network = mAds] { return network; });
    }
    /// Runs frames, each followed by waiting for the ad network's worker to answer.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            mEngine->Frame();
            if (mAds)
                mAds->WaitIdle();
        }
    }
    /// The house-ad overlay, or null before the ad manager has built it.
    static HouseAdOverlay* AdOverlay() {
        GameObject* ads = GameObject::Find("HouseAds");
        return ads != nullptr ? ads->GetComponent<HouseAdOverlay>() : nullptr;
    }
    /// The house-ad banner, or null before there is one.
    static GameObject* Banner() {
        HouseAdOverlay* overlay = AdOverlay();
        return overlay != nullptr ? overlay->banner() : nullptr;
    }
    /// The banner is on the screen.
    static bool BannerShowing() {
        GameObject* banner = Banner();
        return banner != nullptr && banner->activeInHierarchy();
    }
    /// The first level is in, its loading screen gone and the banner up.
    static bool FirstLevelUnderTheBanner() {
        return MainUI::mInstance != nullptr && MainUI::mInstance->mCurrentStageName == "Level_01" && BannerShowing() &&
               !LoadingUI::mInstance->gameObject().activeSelf();
    }
    /// Starts the real game with instant ads and steps (at most 300 frames) until the first
    /// level stands under the banner; the caller asserts `FirstLevelUnderTheBanner`.
    void StartUntilTheBannerIsUp() {
        UseGameScenes();
        UseInstantAds();
        SceneManager::LoadSceneNow("StartUp");
        for (int frame = 0; frame < 300 && !FirstLevelUnderTheBanner(); ++frame)
            Step(1);
    }

    std::unique_ptr<Engine> mEngine;
    std::shared_ptr<HouseAdNetwork> mAds; ///< set by `UseInstantAds`
    std::vector<std::string> mLoaded;
    int mBlocks = 10;
    Ref<ModelContrller> mModel;
    LoadingUI* mLoading = nullptr;
    MainUI* mUi = nullptr;
    BattelPanel* mBattle = nullptr;
    WinPanel* mWin = nullptr;
    FailPanel* mFail = nullptr;
    HomePanel* mHome = nullptr;
    CommonPanel* mCoins = nullptr;
    RateGamePanel* mRate = nullptr;
    SettingPanel* mSettings = nullptr;
};

} // namespace bf::test
