#include "flow/MainUI.h"

#include "data/Account.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Require.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/TypeRegistry.h"
#include "flow/LevelReferee.h"
#include "flow/LoadingUI.h"
#include "ui/BattelPanel.h"
#include "ui/CannonPanel.h"
#include "ui/CommonPanel.h"
#include "ui/FailPanel.h"
#include "ui/GameLinks.h"
#include "ui/HomePanel.h"
#include "ui/RateGamePanel.h"
#include "ui/UiCalls.h"
#include "ui/WinPanel.h"

#include <fmt/format.h>

namespace bf {

MainUI* MainUI::mInstance = nullptr;

MainUI::MainUI() {
    mInstance = this;
    for (int i = 1; i <= 16; ++i)
        mLevelNames.push_back(fmt::format("Level_{:02d}", i));
}

MainUI::~MainUI() {
    if (mInstance == this)
        mInstance = nullptr;
}

void MainUI::Start() { StartCoroutine(LoadMainUIFinish()); }

void MainUI::Update() {
    if (!mStopCd) {
        AdCd += Time::deltaTime();
        if (AdCd >= cInterstitialCooldown)
            mStopCd = true;
    }
    // The back key that no screen takes is the attribution manager's alone: it moves the
    // task to the back once per press.
}

Routine MainUI::LoadMainUIFinish() {
    if (mMainUICamera)
        mMainUICamera->gameObject().SetActive(true);
    if (SceneManager::GetSceneByName("LoadGame") != nullptr)
        SceneManager::UnloadSceneAsync("LoadGame");
    else
        Log::Info("Unload loadgame error : the scene LoadGame is not loaded");
    co_await EndOfFrame{};
    if (LoadingUI::mInstance != nullptr)
        LoadingUI::mInstance->gameObject().SetActive(false);
    // Every manager of the main UI has started by now, the audio one with its saved switches.
    GameLinks::StartMusic();
    LoadBattle();
}

std::string MainUI::LevelSceneName(int level) const {
    if (mLevelNames.empty())
        return "";
    int n = static_cast<int>(mLevelNames.size());
    int index = ((level - 1) % n + n) % n;
    return mLevelNames[static_cast<size_t>(index)];
}

int MainUI::PlayingLevel() const { return mReplayLevel > 0 ? mReplayLevel : Account::Int("Account.Level"); }

void MainUI::LoadBattle() {
    mLoadStageName = LevelSceneName(PlayingLevel());
    Log::Info("level_name: " + mLoadStageName);
    StartCoroutine(LoadBattleScene());
}

void MainUI::Restart() { LoadBattle(); }

void MainUI::AddLevel() {
    if (mFortFinished) {
        auto finished = mFortFinished;
        finished();
        return;
    }
    int level = Account::Int("Account.Level");
    if (mReplayLevel > 0) {
        // A replay goes on through the following levels and becomes ordinary play again on
        // reaching the saved one, which stays the furthest.
        ++mReplayLevel;
        if (mReplayLevel >= level)
            mReplayLevel = 0;
    } else {
        Account::Save("Account.Level", level + 1);
    }
    LoadBattle();
}

bool MainUI::PlayLevel(int level) {
    int saved = Account::Int("Account.Level");
    if (level < 1 || level > saved)
        return false;
    mReplayLevel = level < saved ? level : 0;
    Log::Info(fmt::format("level map: level {} of {}", level, saved));
    if (mBattelPanel)
        mBattelPanel->ReloadLevel();
    else
        Restart();
    return true;
}

Routine MainUI::LoadBattleScene() {
    Ref<LoadingUI> loading = &Require(LoadingUI::mInstance, "LoadingUI");
    if (!loading->mLoadingRoot->activeInHierarchy()) {
        loading->UpdatePercent(0.0f);
        loading->UpdateLoadUIProgress(0.99f);
        loading->ShowLoadingUI();
        co_await EndOfFrame{};
    }
    co_await EndOfFrame{};

    if (!mCurrentStageName.empty()) {
        auto unload = SceneManager::UnloadSceneAsync(mCurrentStageName);
        while (!unload->isDone())
            co_await EndOfFrame{};
        mCurrentStageName.clear();
    }
    if (!mLoadStageName.empty()) {
        std::string name = mLoadStageName;
        auto load = SceneManager::LoadSceneAsync(name, LoadSceneMode::Additive);
        co_await EndOfFrame{};
        while (!load->isDone())
            co_await EndOfFrame{};
        mCurrentStageName = name;
    }
    if (mMainUICamera)
        mMainUICamera->gameObject().SetActive(false);

    co_await EndOfFrame{};
    if (!mCurrentStageName.empty()) {
        SceneManager::SetActiveScene(SceneManager::GetSceneByName(mCurrentStageName));
        co_await EndOfFrame{};
    }
    if (LoadingUI::mInstance != nullptr)
        LoadingUI::mInstance->gameObject().SetActive(false);
    // For whoever watches the log (the page's tests tap the battle's buttons once it shows).
    Log::Info("level in view: " + mCurrentStageName);

    LevelReferee::Current().ClearOutcome();
}

void MainUI::ShowInterstitials(bool IsTrue) {
    Log::Info("插页尝试播放一次");
    if (!mStopCd)
        return;
    GameLinks::Track("tolv_ad_inter", "InType:null");
    GameLinks::ShowInterstitial(IsTrue);
    AdCd = 0.0f;
    mStopCd = false;
}

void MainUI::ShowTestSuite() {
    ++OnClickCount;
    StartCoroutine(OnClickCountDown());
    if (OnClickCount >= 5) {
        GameLinks::ShowAdDiagnostics();
        Log::Info("debug: ad diagnostics opened");
    }
}

Routine MainUI::OnClickCountDown() {
    co_await Seconds{1.0f};
    OnClickCount = 0;
}

Routine MainUI::GetLevel(bool IsNext) {
    Ref<LoadingUI> loading = &Require(LoadingUI::mInstance, "LoadingUI");
    loading->UpdatePercent(0.0f);
    loading->gameObject().SetActive(true);
    loading->mLoadingRoot->SetActive(true);
    co_await EndOfFrame{};

    if (Account::Has("Account.Level"))
        mLevel = Account::Int("Account.Level");
    std::string name = fmt::format("Level_{:02d}", mLevel);
    Log::Info("level_name: " + name);
    if (IsNext) {
        auto unload = SceneManager::UnloadSceneAsync(mLastName);
        while (!unload->isDone())
            co_await EndOfFrame{};
    }
    if (mLevel > 16)
        name = fmt::format("Level_{:02d}", Random::Range(2, 16));
    auto load = SceneManager::LoadSceneAsync(name, LoadSceneMode::Additive);
    mLastName = name;
    while (!load->isDone())
        co_await EndOfFrame{};
    SceneManager::SetActiveScene(SceneManager::GetSceneByName(name));
    loading->gameObject().SetActive(false);
    loading->mLoadingRoot->SetActive(false);
}

void MainUI::RegisterType() {
    TypeRegistry::Register<MainUI>("MainUI")
        .Field("mMainUICamera", &MainUI::mMainUICamera)
        .Field("mLoadStageName", &MainUI::mLoadStageName)
        .Field("mCurrentStageName", &MainUI::mCurrentStageName)
        .Field("mLevelNames", &MainUI::mLevelNames)
        .Field("mHomePanel", &MainUI::mHomePanel)
        .Field("mBattelPanel", &MainUI::mBattelPanel)
        .Field("mWinPanel", &MainUI::mWinPanel)
        .Field("mFailPanel", &MainUI::mFailPanel)
        .Field("mCommonPanel", &MainUI::mCommonPanel)
        .Field("mRateGamePanel", &MainUI::mRateGamePanel)
        .Field("mCannonPanel", &MainUI::mCannonPanel)
        .Field("mLastName", &MainUI::mLastName)
        .Field("AdCd", &MainUI::AdCd)
        .Field("mStopCd", &MainUI::mStopCd);
    UiCalls::Register("MainUI.ShowTestSuite", &MainUI::ShowTestSuite);
    UiCalls::Register("MainUI.Restart", &MainUI::Restart);
}

} // namespace bf
