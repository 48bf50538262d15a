#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "services/AdNetwork.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace bf {

class IDAsset;

/// The game's door to the ad network: initialises it from `IDAsset`, keeps one banner, one
/// interstitial and one rewarded video loaded, and shows them. The network's events may come
/// on another thread; whatever touches game state is handed to the main thread.
class AdManager : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The live instance; set by the constructor, cleared when destroyed.
    static AdManager* mInstance;

    /// SDK key and ad unit identifiers (the shared `config/IDAsset.json` when unset).
    std::shared_ptr<const IDAsset> mIDAsset;
    /// Master switch of all advertising.
    bool mIsAdsOn = true;
    bool mIsBannerOn = true;
    bool mIsInterOn = true;
    bool mIsRewordOn = true;
    /// The network has reported that its initialisation is complete.
    bool mIsInit = false;
    /// The banner has been asked to show and not hidden since.
    bool mIsHasBanner = false;
    std::string mAdUnitInter;
    std::string mAdUnitRW;
    std::string mAdUnitBanner;
    /// Engine time (s) at which the last interstitial or rewarded video was put on screen.
    float mAdsPlayTime = 0.0f;
    /// Local date and time of the manager's construction.
    std::chrono::system_clock::time_point mLastFreeVideoTime;
    /// The callbacks and label of the last rewarded-video request.
    std::function<void()> videoPlaySuccess;
    std::function<void()> videoPlayFailed;
    std::function<void()> videoPlayClose;
    std::string mWhere;

    /// Becomes `mInstance`.
    AdManager();
    ~AdManager() override;
    /// Stops the network's events.
    void OnDestroy() override;
    /// Reads the key and units, switches off what has none, and starts the network.
    void Start() override;

    void InitAdSdk();
    /// Shows the banner once the network is ready, unless the account holds "Account.NoAds".
    void ShowBanner();
    void HideBanner();
    bool HaveBanner() const { return mIsHasBanner; }
    /// Hides the banner.
    void NoAds();
    /// Hides the banner (nothing else).
    void DestroyBannerAndInterstitial();
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardVideo();
    /// Requests an interstitial when none is ready.
    void ShowIn();
    /// Shows an interstitial when one is ready; `IsTrue` does not change the show.
    void ShowInterstitials(bool IsTrue);
    /// Shows a rewarded video; the three callbacks replace those of any earlier request. With
    /// nothing ready the failure callback runs at once, before this returns.
    void ShowRewardVideo(std::function<void()> VideoPlaySuccess, std::function<void()> VideoPlayFailed,
                         std::function<void()> VideoPlayClose, const std::string& from_where);
    /// True when a rewarded video can be shown now.
    bool HaveRewardVideo() const;
    /// Opens the network's diagnostic screen.
    void ShowTestSuite();

    // The network's events. They run on the network's thread; the four that touch game state
    // (initialised, interstitial closed, video closed, reward earned) queue their work for the
    // main thread.
    void OnSdkInitializedEvent();
    void OnBannerAdLoadedEvent(const std::string& adUnitId);
    void OnBannerAdLoadFailedEvent(const std::string& adUnitId, int errorCode);
    void OnInterstitialLoadedEvent(const std::string& adUnitId);
    void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnInterstitialDismissedEvent(const std::string& adUnitId);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
    void OnRewardedAdClickedEvent(const std::string& adUnitId);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward);

    /// The network in use; null while advertising is off.
    AdNetwork* network() const { return mNetwork.get(); }
    /// Makes the network of later managers (tests); null goes back to the house-ad network
    /// with the settings of `config/ads.json`.
    static void SetNetworkFactory(std::function<std::shared_ptr<AdNetwork>()> factory);

private:
    void RegisterHandlers();
    void OnInitialisedOnMain();
    void OnInterstitialClosedOnMain();
    void OnVideoClosedOnMain();
    void OnRewardOnMain();
    /// Runs `work` on this manager on the main thread, if it still exists then.
    void OnMainThread(void (AdManager::*work)());
    static void SetMusicVolume(float volume);
    static void Track(const std::string& event, const std::string& addition);

    std::shared_ptr<AdNetwork> mNetwork;
    Ref<AdManager> mSelf; // copied by the network's thread, read on the main thread
};

} // namespace bf
