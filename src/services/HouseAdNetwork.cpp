#include "services/HouseAdNetwork.h"

#include "engine/core/Distribution.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/ContentFolder.h"
#include "services/HouseAdOverlay.h"

#include <fmt/format.h>

#include <algorithm>

namespace bf {
namespace {

const char* FormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    }
    return "?";
}

const char* PhaseName(HouseAdNetwork::Phase phase) {
    switch (phase) {
    case HouseAdNetwork::Phase::Idle: return "not loaded";
    case HouseAdNetwork::Phase::Loading: return "loading";
    case HouseAdNetwork::Phase::Ready: return "ready";
    case HouseAdNetwork::Phase::Showing: return "showing";
    }
    return "?";
}

bool UseGameClock(HouseAdNetwork::Timing timing) {
    if (timing != HouseAdNetwork::Timing::Auto)
        return timing == HouseAdNetwork::Timing::Game;
    return Engine::Exists() && Engine::Current().headless();
}

} // namespace

HouseAdNetwork::HouseAdNetwork(HouseAdSettings settings, Timing timing, Delivery delivery)
    : mSettings(settings), mGameClock(UseGameClock(timing)), mDelivery(delivery), mWallStart(WallClock::now()),
      mRandom(settings.seed) {
    if (mGameClock && Engine::Exists())
        mGameNow = Engine::Current().preciseTime();
    if (mDelivery == Delivery::Worker)
        mWorker = std::thread([this] { WorkerLoop(); });
}

HouseAdNetwork::~HouseAdNetwork() { Shutdown(); }

HouseAdSettings HouseAdNetwork::ConfiguredSettings() {
    std::filesystem::path path = ContentFolder::Config() / "ads.json";
    try {
        return HouseAdSettings::Load(path);
    } catch (const std::exception& e) {
        Log::Errorf("house ads: {}; using the default settings", e.what());
        return HouseAdSettings{};
    }
}

void HouseAdNetwork::AddHandler(AdEvent event, AdEventHandler handler) {
    std::lock_guard lock(mMutex);
    mHandlers.emplace_back(event, std::move(handler));
}

void HouseAdNetwork::ClearHandlers() {
    std::unique_lock lock(mMutex);
    mHandlers.clear();
    // A handler running right now was copied before the clear; wait for it to finish.
    mIdle.wait(lock, [this] { return !mRunning || RaisingHere(); });
}

void HouseAdNetwork::SetSdkKey(const std::string& key) {
    std::lock_guard lock(mMutex);
    mSdkKey = key;
}

void HouseAdNetwork::InitializeSdk() {
    EnsureOverlay();
    std::lock_guard lock(mMutex);
    Job job;
    job.event.event = AdEvent::SdkInitialized;
    job.initDone = true;
    Post(mSettings.latencySeconds, std::move(job));
}

void HouseAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    std::lock_guard lock(mMutex);
    mBannerCreated = true;
    LoadLocked(AdFormat::Banner, adUnitId);
}

void HouseAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, const glm::vec4& color) {
    std::lock_guard lock(mMutex);
    mBannerColor = color;
}

void HouseAdNetwork::ShowBanner(const std::string& adUnitId) {
    EnsureOverlay();
    std::lock_guard lock(mMutex);
    mBannerShown = true;
}

void HouseAdNetwork::HideBanner(const std::string& adUnitId) {
    std::lock_guard lock(mMutex);
    mBannerShown = false;
}

void HouseAdNetwork::LoadInterstitial(const std::string& adUnitId) {
    std::lock_guard lock(mMutex);
    LoadLocked(AdFormat::Interstitial, adUnitId);
}

bool HouseAdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
    std::lock_guard lock(mMutex);
    return mInterstitial.phase == Phase::Ready && mInterstitial.adUnitId == adUnitId;
}

void HouseAdNetwork::ShowInterstitial(const std::string& adUnitId) {
    EnsureOverlay();
    std::lock_guard lock(mMutex);
    ShowLocked(AdFormat::Interstitial, adUnitId);
}

void HouseAdNetwork::LoadRewardedAd(const std::string& adUnitId) {
    std::lock_guard lock(mMutex);
    LoadLocked(AdFormat::Rewarded, adUnitId);
}

bool HouseAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    std::lock_guard lock(mMutex);
    return mRewarded.phase == Phase::Ready && mRewarded.adUnitId == adUnitId;
}

void HouseAdNetwork::ShowRewardedAd(const std::string& adUnitId) {
    EnsureOverlay();
    std::lock_guard lock(mMutex);
    ShowLocked(AdFormat::Rewarded, adUnitId);
}

void HouseAdNetwork::ShowMediationDebugger() {
    EnsureOverlay();
    std::lock_guard lock(mMutex);
    mDebuggerOpen = true;
    Log::Info("house ads: diagnostic screen opened");
}

void HouseAdNetwork::Shutdown() {
    {
        std::lock_guard lock(mMutex);
        if (mStop)
            return;
        mStop = true;
        mJobs.clear();
        mHandlers.clear();
    }
    mWake.notify_all();
    mIdle.notify_all();
    if (mWorker.joinable()) {
        if (mWorker.get_id() == std::this_thread::get_id())
            mWorker.detach();
        else
            mWorker.join();
    }
}

HouseAdNetwork::FormatState& HouseAdNetwork::StateLocked(AdFormat format) {
    return format == AdFormat::Banner ? mBanner : format == AdFormat::Interstitial ? mInterstitial : mRewarded;
}

const HouseAdNetwork::FormatState& HouseAdNetwork::StateLocked(AdFormat format) const {
    return format == AdFormat::Banner ? mBanner : format == AdFormat::Interstitial ? mInterstitial : mRewarded;
}

void HouseAdNetwork::LoadLocked(AdFormat format, const std::string& adUnitId) {
    FormatState& state = StateLocked(format);
    if (state.phase == Phase::Showing || ((state.phase == Phase::Loading || state.phase == Phase::Ready) && state.adUnitId == adUnitId))
        return; // one ad per format in flight, as the mediation services keep it
    state.adUnitId = adUnitId;
    state.phase = Phase::Loading;
    ++state.loadRequests;
    Job job;
    job.format = format;
    job.decideLoad = true;
    job.event.adUnitId = adUnitId;
    Post(mSettings.latencySeconds, std::move(job));
}

void HouseAdNetwork::ShowLocked(AdFormat format, const std::string& adUnitId) {
    FormatState& state = StateLocked(format);
    const bool rewarded = format == AdFormat::Rewarded;
    int& failDisplays = rewarded ? mSettings.failRewardedDisplays : mSettings.failInterstitialDisplays;
    Job job;
    job.format = format;
    job.event.adUnitId = adUnitId;
    job.event.event = rewarded ? AdEvent::RewardedFailedToDisplay : AdEvent::InterstitialFailedToDisplay;
    if (mShowing != Showing::None) {
        job.event.errorCode = cAlreadyShowing;
        job.event.errorMessage = "another full-screen ad is showing";
    } else if (state.phase != Phase::Ready || state.adUnitId != adUnitId) {
        job.event.errorCode = cNotReady;
        job.event.errorMessage = "no ad is ready for this unit";
    } else if (failDisplays > 0) {
        --failDisplays;
        state.phase = Phase::Idle;
        job.event.errorCode = cInjectedFailure;
        job.event.errorMessage = "display failure injected by the settings";
    } else {
        state.phase = Phase::Showing;
        ++state.shows;
        mShowing = rewarded ? Showing::Rewarded : Showing::Interstitial;
        mShownSeconds = 0.0f;
        mRewardGranted = false;
        Log::Infof("house ads: showing the {} '{}'", FormatName(format), adUnitId);
        if (!rewarded)
            return;
        job.event.event = AdEvent::RewardedDisplayed;
        Post(0.0f, std::move(job));
        return;
    }
    ++state.displayFailures;
    Log::Infof("house ads: {} '{}' failed to display ({})", FormatName(format), adUnitId, job.event.errorMessage);
    Post(0.0f, std::move(job));
}

void HouseAdNetwork::Advance(float seconds) {
    std::lock_guard lock(mMutex);
    if (mShowing == Showing::None)
        return;
    mShownSeconds += seconds;
    if (mShowing == Showing::Rewarded && !mRewardGranted && mShownSeconds >= mSettings.rewardedSeconds) {
        mRewardGranted = true;
        Job job;
        job.event.event = AdEvent::RewardedReceivedReward;
        job.event.adUnitId = mRewarded.adUnitId;
        job.event.reward = AdReward{cRewardLabel, 1};
        Post(0.0f, std::move(job));
    }
}

bool HouseAdNetwork::PressClose() {
    std::lock_guard lock(mMutex);
    if (mShowing == Showing::None)
        return false;
    if (mShowing == Showing::Interstitial && mShownSeconds < mSettings.interstitialCloseDelay)
        return false;
    FormatState& state = mShowing == Showing::Rewarded ? mRewarded : mInterstitial;
    state.phase = Phase::Idle; // an ad is shown once
    Job job;
    job.event.event = mShowing == Showing::Rewarded ? AdEvent::RewardedDismissed : AdEvent::InterstitialDismissed;
    job.event.adUnitId = state.adUnitId;
    mShowing = Showing::None;
    Post(0.0f, std::move(job));
    return true;
}

void HouseAdNetwork::PressAd() {
    std::lock_guard lock(mMutex);
    if (mShowing != Showing::Rewarded)
        return;
    Job job;
    job.event.event = AdEvent::RewardedClicked;
    job.event.adUnitId = mRewarded.adUnitId;
    Post(0.0f, std::move(job));
}

void HouseAdNetwork::CloseDebugger() {
    std::lock_guard lock(mMutex);
    mDebuggerOpen = false;
}

HouseAdNetwork::View HouseAdNetwork::view() const {
    std::lock_guard lock(mMutex);
    View v;
    v.bannerVisible = mBannerCreated && mBannerShown && mBanner.phase == Phase::Ready;
    v.bannerColor = mBannerColor;
    v.showing = mShowing;
    v.shownSeconds = mShownSeconds;
    v.duration = mShowing == Showing::Rewarded ? mSettings.rewardedSeconds : mSettings.interstitialCloseDelay;
    v.rewardGranted = mRewardGranted;
    v.closable = mShowing == Showing::Rewarded ? mRewardGranted
                                               : mShowing == Showing::Interstitial && mShownSeconds >= mSettings.interstitialCloseDelay;
    v.debuggerOpen = mDebuggerOpen;
    return v;
}

HouseAdNetwork::FormatState HouseAdNetwork::state(AdFormat format) const {
    std::lock_guard lock(mMutex);
    return StateLocked(format);
}

bool HouseAdNetwork::initialized() const {
    std::lock_guard lock(mMutex);
    return mInitialized;
}

bool HouseAdNetwork::bannerCreated() const {
    std::lock_guard lock(mMutex);
    return mBannerCreated;
}

std::vector<std::string> HouseAdNetwork::Describe() const {
    std::lock_guard lock(mMutex);
    std::vector<std::string> lines;
    lines.emplace_back("House ad network (desktop)");
    lines.push_back(fmt::format("SDK key: {}", mSdkKey.empty() ? "not set" : fmt::format("set ({} characters)", mSdkKey.size())));
    lines.push_back(fmt::format("Initialised: {}", mInitialized ? "yes" : "no"));
    for (AdFormat format : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
        const FormatState& s = StateLocked(format);
        std::string unit = s.adUnitId.empty() ? "-" : "'" + s.adUnitId + "'";
        std::string extra = format == AdFormat::Banner ? (mBannerShown ? ", shown" : ", hidden") : fmt::format(", shows {}, display failures {}", s.shows, s.displayFailures);
        lines.push_back(fmt::format("{} {}: {}; loads {}, load failures {}{}", FormatName(format), unit, PhaseName(s.phase),
                                    s.loadRequests, s.loadFailures, extra));
    }
    lines.push_back(fmt::format("Latency {:.2f} s, fill {:.0f}%", mSettings.latencySeconds, mSettings.fillRate * 100.0f));
    lines.push_back(fmt::format("Failing loads: banner {}, interstitial {}, rewarded {}", mSettings.failBannerLoads,
                                mSettings.failInterstitialLoads, mSettings.failRewardedLoads));
    lines.push_back(fmt::format("Failing displays: interstitial {}, rewarded {}", mSettings.failInterstitialDisplays,
                                mSettings.failRewardedDisplays));
    lines.push_back(fmt::format("Events raised {}, queued {}", mEventsRaised, mJobs.size()));
    return lines;
}

void HouseAdNetwork::SetFailLoads(AdFormat format, int count) {
    std::lock_guard lock(mMutex);
    (format == AdFormat::Banner ? mSettings.failBannerLoads
     : format == AdFormat::Interstitial ? mSettings.failInterstitialLoads
                                         : mSettings.failRewardedLoads) = std::max(0, count);
}

void HouseAdNetwork::SetFailDisplays(AdFormat format, int count) {
    std::lock_guard lock(mMutex);
    if (format == AdFormat::Interstitial)
        mSettings.failInterstitialDisplays = std::max(0, count);
    else if (format == AdFormat::Rewarded)
        mSettings.failRewardedDisplays = std::max(0, count);
}

void HouseAdNetwork::SetFillRate(float rate) {
    std::lock_guard lock(mMutex);
    mSettings.fillRate = std::clamp(rate, 0.0f, 1.0f);
}

void HouseAdNetwork::WaitIdle() {
    std::unique_lock lock(mMutex);
    if (mDelivery == Delivery::Frames) {
        RaiseDueLocked();
        return;
    }
    mIdle.wait(lock, [this] { return mStop || (!mRunning && (mHeld || (mGameClock ? !DueLocked() : mJobs.empty()))); });
}

void HouseAdNetwork::Tick(double gameSeconds) {
    std::unique_lock lock(mMutex);
    if (mGameClock)
        mGameNow = std::max(mGameNow, gameSeconds);
    if (mDelivery == Delivery::Frames) {
        RaiseDueLocked();
        return;
    }
    if (!mGameClock)
        return;
    // The worker sleeps until told; waking it for a frame with nothing due would only cost a system call.
    if (DueLocked())
        mWake.notify_all();
    mIdle.wait(lock, [this] { return mStop || RaisingHere() || (!mRunning && (mHeld || !DueLocked())); });
}

bool HouseAdNetwork::RaisingHere() const {
    return mDelivery == Delivery::Frames || mWorker.get_id() == std::this_thread::get_id();
}

void HouseAdNetwork::RaiseDueLocked() {
    // A handler may raise again (a Tick from inside it): the outer loop goes on with what is due.
    if (mRunning)
        return;
    while (!mStop && !mHeld && DueLocked()) {
        auto first = mJobs.begin();
        Job job = std::move(first->second);
        mJobs.erase(first);
        mRunning = true;
        Run(job); // unlocks around the handlers, which may post more
        mRunning = false;
    }
}

double HouseAdNetwork::NowLocked() const {
    return mGameClock ? mGameNow : std::chrono::duration<double>(WallClock::now() - mWallStart).count();
}

bool HouseAdNetwork::DueLocked() const { return !mJobs.empty() && mJobs.begin()->first <= NowLocked(); }

void HouseAdNetwork::SetHeld(bool held) {
    std::unique_lock lock(mMutex);
    mHeld = held;
    mWake.notify_all();
    if (held)
        mIdle.wait(lock, [this] { return mStop || !mRunning || RaisingHere(); });
}

void HouseAdNetwork::Post(float delaySeconds, Job job) {
    if (mStop)
        return;
    double due = NowLocked() + static_cast<double>(delaySeconds);
    // Equal times keep their order: the reward always goes out before the close that follows it.
    mJobs.emplace_hint(mJobs.end(), due, std::move(job));
    mWake.notify_one();
}

void HouseAdNetwork::WorkerLoop() {
    std::unique_lock lock(mMutex);
    while (!mStop) {
        if (mJobs.empty() || mHeld) {
            mIdle.notify_all();
            mWake.wait(lock);
            continue;
        }
        auto first = mJobs.begin();
        if (first->first > NowLocked()) {
            mIdle.notify_all(); // nothing is due: a frame waiting on the game's clock goes on
            // A copy: the job may be gone (shut down, replaced) while the lock is released.
            const double due = first->first;
            if (mGameClock)
                mWake.wait(lock); // the next frame's time comes with a notification
            else
                mWake.wait_until(lock, mWallStart + std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(due)));
            continue;
        }
        Job job = std::move(first->second);
        mJobs.erase(first);
        mRunning = true;
        Run(job); // unlocks around the handlers
        mRunning = false;
        mIdle.notify_all();
    }
    mIdle.notify_all();
}

// Called with the lock held; returns with it held.
void HouseAdNetwork::Run(Job& job) {
    if (job.initDone) {
        mInitialized = true;
        Log::Info("house ads: initialised");
    }
    if (job.decideLoad) {
        FormatState& state = StateLocked(job.format);
        if (state.phase != Phase::Loading || state.adUnitId != job.event.adUnitId)
            return; // superseded
        int& failLoads = job.format == AdFormat::Banner ? mSettings.failBannerLoads
                         : job.format == AdFormat::Interstitial ? mSettings.failInterstitialLoads
                                                                 : mSettings.failRewardedLoads;
        bool injected = failLoads > 0;
        if (injected)
            --failLoads;
        bool filled = !injected && Distribution::Unit(mRandom) < mSettings.fillRate;
        const bool banner = job.format == AdFormat::Banner, inter = job.format == AdFormat::Interstitial;
        if (filled) {
            state.phase = Phase::Ready;
            job.event.event = banner ? AdEvent::BannerLoaded : inter ? AdEvent::InterstitialLoaded : AdEvent::RewardedLoaded;
        } else {
            state.phase = Phase::Idle;
            ++state.loadFailures;
            job.event.event = banner ? AdEvent::BannerLoadFailed : inter ? AdEvent::InterstitialLoadFailed : AdEvent::RewardedLoadFailed;
            job.event.errorCode = injected ? cInjectedFailure : cNoFill;
            job.event.errorMessage = injected ? "load failure injected by the settings" : "no fill";
        }
        Log::Infof("house ads: {} '{}' {}", FormatName(job.format), job.event.adUnitId,
                   filled ? "loaded" : "failed to load (" + job.event.errorMessage + ")");
    }
    ++mEventsRaised;
    std::vector<AdEventHandler> handlers;
    for (const auto& [event, handler] : mHandlers)
        if (event == job.event.event)
            handlers.push_back(handler);
    mMutex.unlock();
    for (const AdEventHandler& handler : handlers) {
        try {
            handler(job.event);
        } catch (const std::exception& e) {
            Log::Errorf("house ads: an event handler threw: {}", e.what());
        }
    }
    mMutex.lock();
}

void HouseAdNetwork::EnsureOverlay() {
    if (!Engine::Exists() || mOverlay)
        return;
    GameObject* object = GameObject::Create("HouseAds", &Engine::Current().keepAliveScene());
    HouseAdOverlay* overlay = object->AddComponent<HouseAdOverlay>();
    overlay->Bind(weak_from_this());
    mOverlay = overlay;
}

} // namespace bf
