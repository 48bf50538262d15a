#pragma once

#include "engine/core/Object.h"
#include "engine/core/ParallelJobs.h"
#include "services/AdNetwork.h"
#include "services/HouseAdSettings.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bf {

class HouseAdOverlay;

/// The desktop ad network: house ads for the game itself. Loads answer after a latency with a
/// configurable fill; the banner is a strip at the bottom of the screen; interstitials and
/// rewarded videos are full-screen overlays drawn with the engine's UI. Every event is raised
/// on the network's own worker thread, as a mobile SDK does (where the build has no threads, from
/// the frames instead: see `Delivery`). With fixed frames its delays run on the game's clock and
/// each frame waits for the events that fell due, so a run plays the same on any machine; with
/// real frames they run on the wall clock.
class HouseAdNetwork : public AdNetwork, public std::enable_shared_from_this<HouseAdNetwork> {
public:
    /// The reward record of a rewarded video.
    static constexpr const char* cRewardLabel = "coins";
    /// Error codes of failed events.
    static constexpr int cNoFill = 204;
    static constexpr int cInjectedFailure = -1;
    static constexpr int cNotReady = -24;
    static constexpr int cAlreadyShowing = -23;

    /// What is on screen, for the overlay and for tests.
    enum class Showing { None, Interstitial, Rewarded };
    /// Where one format stands.
    enum class Phase { Idle, Loading, Ready, Showing };
    struct FormatState {
        std::string adUnitId;
        Phase phase = Phase::Idle;
        int loadRequests = 0;
        int loadFailures = 0;
        int shows = 0;
        int displayFailures = 0;
    };
    struct View {
        bool bannerVisible = false; ///< created, loaded and shown
        glm::vec4 bannerColor{0.0f, 0.0f, 0.0f, 1.0f};
        Showing showing = Showing::None;
        float shownSeconds = 0.0f;  ///< game time the full-screen ad has been up
        float duration = 0.0f;      ///< its countdown: the close delay or the video's length
        bool rewardGranted = false;
        bool closable = false;      ///< the close button is up
        bool debuggerOpen = false;
    };

    /// Which clock the delays run on. Auto: the game's when the running engine has fixed frames.
    enum class Timing { Auto, Game, Wall };
    /// Who raises the events. Worker: the network's own thread. Frames: `Tick` (and `WaitIdle`)
    /// on the thread that calls it, for a build without threads; the handlers still see an
    /// event raised outside the frame's game code and hand it over as they would from a worker.
    enum class Delivery { Worker, Frames };
    /// The build's way: Frames where it has no threads.
    static constexpr Delivery cDefaultDelivery = cHasThreads ? Delivery::Worker : Delivery::Frames;

    /// Starts the worker thread, if any (on the main thread: Auto looks at the running engine).
    explicit HouseAdNetwork(HouseAdSettings settings = {}, Timing timing = Timing::Auto,
                            Delivery delivery = cDefaultDelivery);
    /// Stops and joins the worker.
    ~HouseAdNetwork() override;
    /// The settings of `config/ads.json` (defaults when the file is missing).
    static HouseAdSettings ConfiguredSettings();

    void AddHandler(AdEvent event, AdEventHandler handler) override;
    void ClearHandlers() override;
    void SetSdkKey(const std::string& key) override;
    /// Also puts the overlay into the running engine (call on the main thread).
    void InitializeSdk() override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, const glm::vec4& color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    void ShowMediationDebugger() override;
    void Shutdown() override;

    /// Publishes the game time, in seconds (main thread, once a frame; the overlay does it). On
    /// the game's clock it returns once every event due by then has been raised; delivered by
    /// the frames, it raises every event due by then on either clock.
    void Tick(double gameSeconds);
    /// True when the delays run on the game's clock.
    bool onGameClock() const { return mGameClock; }
    Delivery delivery() const { return mDelivery; }

    // ---- the player's side, driven by the overlay (main thread) and by tests ----
    /// Counts `seconds` of game time of the full-screen ad; the video's reward is raised at its end.
    void Advance(float seconds);
    /// The close button (an interstitial's after its delay; a video's at any time, before its
    /// end without the reward). False when there is nothing to close yet.
    bool PressClose();
    /// A tap on the ad itself.
    void PressAd();
    void CloseDebugger();

    // ---- state, for the overlay, the diagnostic screen and tests ----
    View view() const;
    FormatState state(AdFormat format) const;
    bool initialized() const;
    bool bannerCreated() const;
    /// Lines of the diagnostic screen (the SDK key is never shown, only whether one is set).
    std::vector<std::string> Describe() const;
    /// Changes failure injection and fill while running.
    void SetFailLoads(AdFormat format, int count);
    void SetFailDisplays(AdFormat format, int count);
    void SetFillRate(float rate);
    /// Blocks until the worker has raised every event queued so far (and any they queued), or
    /// until it is held with nothing running. On the game's clock only the events already due;
    /// delivered by the frames, it raises the events already due itself, on either clock.
    void WaitIdle();
    /// While held the worker raises nothing and events wait in order (tests step frames with
    /// the worker held, so every event lands in a known frame). Holding waits for a running event.
    void SetHeld(bool held);

private:
    using WallClock = std::chrono::steady_clock;
    struct Job {
        AdEventInfo event;
        AdFormat format = AdFormat::Banner;
        bool decideLoad = false; // decide fill or failure when it runs
        bool initDone = false;   // marks the service initialised when it runs
    };

    void Post(float delaySeconds, Job job);
    /// Seconds on the network's clock: game time as last published, or wall time since start.
    double NowLocked() const;
    bool DueLocked() const;
    /// True on the thread that raises the events (any thread when the frames deliver them).
    bool RaisingHere() const;
    /// Delivered by the frames: raises every event due now, in order, unless held.
    void RaiseDueLocked();
    void WorkerLoop();
    void Run(Job& job);
    void LoadLocked(AdFormat format, const std::string& adUnitId);
    void ShowLocked(AdFormat format, const std::string& adUnitId);
    FormatState& StateLocked(AdFormat format);
    const FormatState& StateLocked(AdFormat format) const;
    void EnsureOverlay();

    HouseAdSettings mSettings;
    const bool mGameClock;
    const Delivery mDelivery;
    const WallClock::time_point mWallStart;
    double mGameNow = 0.0;
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::multimap<double, Job> mJobs; // by due time on the network's clock
    bool mRunning = false;
    bool mStop = false;
    bool mHeld = false;
    std::vector<std::pair<AdEvent, AdEventHandler>> mHandlers;
    std::mt19937 mRandom;

    std::string mSdkKey;
    bool mInitialized = false;
    bool mBannerCreated = false;
    bool mBannerShown = false;
    glm::vec4 mBannerColor{0.0f, 0.0f, 0.0f, 1.0f};
    FormatState mBanner, mInterstitial, mRewarded;
    Showing mShowing = Showing::None;
    float mShownSeconds = 0.0f;
    bool mRewardGranted = false;
    bool mDebuggerOpen = false;
    int mEventsRaised = 0;

    Ref<HouseAdOverlay> mOverlay; // main thread only
    std::thread mWorker;          // last: started once everything above exists (none with Frames)
};

} // namespace bf
