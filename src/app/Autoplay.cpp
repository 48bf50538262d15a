#include "app/Autoplay.h"

#include "data/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Distribution.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "flow/LevelReferee.h"
#include "flow/MainUI.h"
#include "ui/FailPanel.h"
#include "ui/WinPanel.h"
#include "shooting/PlayerControl.h"
#include "shooting/TouchManager.h"
#include "structure/HitBox.h"
#include "structure/ModelContrller.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

namespace bf::app {
namespace {

constexpr const char* cKindNames[4] = {"single", "four", "pierce", "laser"};
constexpr const char* cKindButtons[4] = {"MainUI/HomePanel/Single", "MainUI/HomePanel/Four", "MainUI/HomePanel/Pierce",
                                         "MainUI/HomePanel/Laser"};
// Frames between a shot and the next look at the structure: a burst takes 1.32 s to leave.
constexpr int cMinFramesAfterShot[4] = {75, 120, 90, 40};
constexpr int cMaxSettleFrames = 420;
constexpr int cFramesBetweenTaps = 20;
constexpr int cRescueTaps = 5;
constexpr int cFramesBetweenRescueTaps = 120;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

bool Active(const std::string& path) {
    GameObject* object = GameObject::Find(path);
    return object != nullptr && object->activeInHierarchy();
}

} // namespace

Autoplay& Autoplay::Create(int levels, uint32_t seed) {
    GameObject* host = GameObject::Create("Autoplay");
    SceneManager::DontDestroyOnLoad(host);
    auto* bot = host->AddComponent<Autoplay>();
    bot->mLevels = levels;
    bot->mRandom.seed(seed);
    Engine::SetExecutionOrder<Autoplay>(10000); // after the game has looked at this frame
    return *bot;
}

void Autoplay::OnDestroy() {
    if (!mFinished)
        Stop("the game ended before the bot was done");
}

void Autoplay::Stop(const std::string& reason) {
    if (mFinished)
        return;
    if (mInLevel)
        EndLevel();
    mFailed = true;
    mFailure = reason;
    Finish();
}

int Autoplay::SavedLevel() const {
    if (DataManager::mInstance == nullptr)
        return 0;
    DataItemPtr item = DataManager::mInstance->getDataItemDeep("Account.Level");
    return item ? std::atoi(item->mValue.c_str()) : 0;
}

int Autoplay::StandingBlocks() const {
    return ModelContrller::mInstance != nullptr ? static_cast<int>(ModelContrller::mInstance->mHitbox.size()) : 0;
}

void Autoplay::Tap(glm::vec2 position, int delayFrames) {
    int frame = Time::frameCount() + delayFrames;
    mPending.push_back({frame, 0, position});
    mPending.push_back({frame + 2, 2, position});
}

void Autoplay::FeedPending() {
    while (!mPending.empty() && mPending.front().frame <= Time::frameCount()) {
        const Pending& p = mPending.front();
        if (p.kind == 0)
            ScriptedInput::Queue(ScriptedEvent::Down(p.position));
        else if (p.kind == 1)
            ScriptedInput::Queue(ScriptedEvent::Move(p.position));
        else
            ScriptedInput::Queue(ScriptedEvent::Up(p.position));
        mPending.pop_front();
    }
}

bool Autoplay::TapButton(const std::string& path) {
    GameObject* object = GameObject::Find(path);
    if (object == nullptr || !object->activeInHierarchy())
        return false;
    auto* button = object->GetComponent<Button>();
    auto* rect = object->GetComponent<RectTransform>();
    if (button == nullptr || rect == nullptr || !button->interactable)
        return false;
    auto corners = rect->GetWorldCorners();
    glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    Tap(centre);
    mIdleUntil = Time::frameCount() + cFramesBetweenTaps;
    return true;
}

// The screens over the battle, most urgent first. True when the bot acted or must wait.
bool Autoplay::HandleScreens() {
    // The house ads: watch to the end (never "Skip"), then close.
    for (const char* close : {"HouseAds/FullScreen/Close", "HouseAds/Diagnostics/Close"})
        if (TapButton(close))
            return true;
    if (Active("HouseAds/FullScreen") || Active("HouseAds/Diagnostics")) {
        ++mRecord.startFrame; // the ad plays in real time; its frames do not count against the level
        return true;
    }
    if (TapButton("MainUI/RateGamePanel/Card/Close"))
        return true;
    if (TapButton("MainUI/SettingPanel/Card/Close"))
        return true;
    if (Active("MainUI/WinPanel")) {
        if (mInLevel && mRecord.result == "playing")
            mRecord.result = "won";
        // The player watches the fall: the card comes once the blocks are down.
        if (MainUI::mInstance != nullptr && MainUI::mInstance->mWinPanel && !MainUI::mInstance->mWinPanel->cardShown())
            return true;
        // The screen is complete once it offers its way on: the next button, or the chest.
        bool complete = Active("MainUI/WinPanel/Card/Next") || Active("MainUI/WinPanel/Card/ChestPlane/Claim");
        if (!mVictoryScreenshot.empty() && !mRecord.victoryShot && complete) {
            mRecord.victoryShot = true;
            if (Renderer* renderer = Renderer::Current(); renderer != nullptr && !renderer->isNull())
                renderer->SaveScreenshotNow(mVictoryScreenshot);
        }
        if (TapButton("MainUI/WinPanel/Card/ChestPlane/Claim") || TapButton("MainUI/WinPanel/Card/Next"))
            return true;
        return true; // the chest bar is still filling
    }
    if (Active("MainUI/FailPanel")) {
        if (mInLevel && mRecord.result == "playing")
            mRecord.result = "lost";
        if (MainUI::mInstance != nullptr && MainUI::mInstance->mFailPanel && !MainUI::mInstance->mFailPanel->cardShown())
            return true;
        // The rescue video may still be loading: tap again a few times, as a player would,
        // then give up and try the level again.
        if (mRecord.rescueTaps < cRescueTaps && TapButton("MainUI/FailPanel/Card/SkipButton")) {
            ++mRecord.rescueTaps;
            mRecord.result = "rescued";
            mIdleUntil = Time::frameCount() + cFramesBetweenRescueTaps;
            return true;
        }
        if (mRecord.rescueTaps >= cRescueTaps && TapButton("MainUI/FailPanel/Card/RetryButton"))
            mRecord.result = "retried";
        return true;
    }
    return false;
}

bool Autoplay::WaitedTooLongForALevel() {
    float now = Time::time();
    if (mWaitSince < 0.0f || Active("HouseAds/FullScreen") || Active("HouseAds/Diagnostics"))
        mWaitSince = now; // an ad plays in real time; its time does not count
    return now - mWaitSince > mLoadSeconds;
}

bool Autoplay::Settled() const {
    int since = Time::frameCount() - mLastShotFrame;
    if (since < cMinFramesAfterShot[0])
        return false;
    if (since >= cMaxSettleFrames)
        return true;
    return PhysicsWorld::Active().awakeBodyCount() <= 2;
}

int Autoplay::ChooseKind(const TouchManager& shots) const {
    // The kinds that cost nothing across levels first; saved piercing and laser shots last.
    const int counts[4] = {shots.mSingleCount, shots.mFourCount, shots.mPierceCount, shots.mLaserCount};
    for (int kind : {0, 1, 2, 3})
        if (counts[kind] > 0)
            return kind;
    return -1;
}

bool Autoplay::Shoot(int kind) {
    Camera* camera = Camera::main();
    ModelContrller* model = ModelContrller::mInstance;
    if (camera == nullptr || model == nullptr)
        return false;
    glm::ivec2 screen = Input::screenSize();
    std::vector<glm::vec2> candidates;
    std::vector<float> heights;
    for (const Ref<HitBox>& ref : model->mHitbox) {
        HitBox* block = ref.get();
        if (block == nullptr || !block->gameObject().activeInHierarchy())
            continue;
        glm::vec3 world = block->transform().position();
        glm::vec3 p = camera->WorldToScreenPoint(world);
        // Keep clear of the HUD at the top and the ammunition bar at the bottom.
        if (p.z <= 0.0f || p.x < 20 || p.x > screen.x - 20 || p.y < screen.y * 0.2f || p.y > screen.y * 0.8f)
            continue;
        candidates.push_back(glm::vec2(p));
        heights.push_back(world.y);
    }
    if (candidates.empty())
        return false;
    // Knock the lower half out: a random pick among the lowest blocks on screen.
    std::vector<size_t> order(candidates.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Equal heights keep the blocks' order: libraries order ties differently, and a seed must pick the
    // same block with every one.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return heights[a] < heights[b]; });
    size_t pool = std::max<size_t>(1, order.size() / 2);
    glm::vec2 target = candidates[order[static_cast<size_t>(Distribution::Below(mRandom, static_cast<uint32_t>(pool)))]];
    int now = Time::frameCount();
    mPending.push_back({now, 0, target + glm::vec2(0, -30)});
    mPending.push_back({now + 2, 1, target + glm::vec2(0, -15)});
    mPending.push_back({now + 4, 1, target});
    mPending.push_back({now + 6, 2, target});
    mLastShotFrame = now + 6;
    mIdleUntil = now + 8;
    ++mRecord.shots[kind];
    return true;
}

void Autoplay::HandleBattle(PlayerControl& rig, TouchManager& shots) {
    if (LevelReferee::Current().Won())
        return;
    if (!Settled())
        return;
    int kind = ChooseKind(shots);
    if (kind < 0)
        return; // the failure screen is on its way
    if (static_cast<int>(shots.mShootingType) != kind) {
        if (!TapButton(cKindButtons[kind]))
            mIdleUntil = Time::frameCount() + cFramesBetweenTaps;
        return;
    }
    if (!Shoot(kind))
        mIdleUntil = Time::frameCount() + 30;
}

void Autoplay::BeginLevel(PlayerControl& rig) {
    mRig = &rig;
    mWaitSince = -1.0f;
    mInLevel = true;
    mRecord = LevelRecord{};
    mRecord.level = SavedLevel();
    mRecord.startFrame = Time::frameCount();
    mRecord.bricks = ModelContrller::mInstance != nullptr ? ModelContrller::mInstance->mBrickCount : 0;
    mLastShotFrame = Time::frameCount() - 30; // let the level settle a moment first
}

void Autoplay::EndLevel() {
    int down = mRecord.bricks - mLastStanding;
    int frames = Time::frameCount() - mRecord.startFrame;
    std::printf("level %d: %s, shots single %d four %d pierce %d laser %d, blocks down %d/%d, frames %d\n", mRecord.level,
                mRecord.result.c_str(), mRecord.shots[0], mRecord.shots[1], mRecord.shots[2], mRecord.shots[3], down,
                mRecord.bricks, frames);
    std::fflush(stdout);
    if (mRecord.result == "won")
        ++mWon;
    else if (mRecord.result != "playing")
        ++mLost;
    ++mPlayed;
    mFrames += frames;
    mInLevel = false;
    mWaitSince = Time::time();
}

void Autoplay::Finish() {
    mFinished = true;
    int errors = Log::ErrorCount();
    if (errors > 0)
        mFailed = true;
    if (errors > 0 && mFailure.empty())
        mFailure = "errors were logged";
    std::string verdict = mFailed ? "FAILED (" + mFailure + ")" : "ok";
    std::printf("autoplay: %d levels, %d won, %d lost, %d errors logged, %d frames, peak memory %.1f MB, %s\n", mPlayed,
                mWon, mLost, errors, mFrames, PeakMegabytes(), verdict.c_str());
    std::fflush(stdout);
    if (Engine::Exists())
        Engine::Current().Quit();
}

void Autoplay::Update() {
    if (mFinished)
        return;
    FeedPending();
    PlayerControl* rig = PlayerControl::mInstance;
    // A new rig means a new level scene: the last one is over.
    if (mInLevel && rig != mRig.get()) {
        EndLevel();
        if (mPlayed >= mLevels) {
            Finish();
            return;
        }
    }
    if (!mInLevel && rig != nullptr && rig->mTouchManager && ModelContrller::mInstance != nullptr)
        BeginLevel(*rig);
    if (mInLevel) {
        if (rig == mRig.get() && ModelContrller::mInstance != nullptr)
            mLastStanding = StandingBlocks();
        if (Time::frameCount() - mRecord.startFrame > mFrameBudget) {
            mRecord.result = "timed out";
            Stop(fmt::format("level {} took more than {} frames", mRecord.level, mFrameBudget));
            return;
        }
    } else if (WaitedTooLongForALevel()) {
        Stop(fmt::format("no level loaded within {:.0f} s", mLoadSeconds));
        return;
    }
    if (!mPending.empty() || Time::frameCount() < mIdleUntil)
        return;
    if (HandleScreens())
        return;
    if (mInLevel && rig != nullptr && rig->mTouchManager)
        HandleBattle(*rig, *rig->mTouchManager);
}

} // namespace bf::app
