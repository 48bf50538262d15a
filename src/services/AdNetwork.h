#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace bf {

/// The events an ad network reports.
enum class AdEvent {
    SdkInitialized,
    BannerLoaded,
    BannerLoadFailed,
    InterstitialLoaded,
    InterstitialLoadFailed,
    InterstitialFailedToDisplay,
    InterstitialDismissed,
    RewardedLoaded,
    RewardedLoadFailed,
    RewardedFailedToDisplay,
    RewardedDisplayed,
    RewardedClicked,
    RewardedDismissed,
    RewardedReceivedReward,
};

/// The reward record of a rewarded video.
struct AdReward {
    std::string label;
    int amount = 0;
};

/// What comes with an event; only the fields of its kind are filled.
struct AdEventInfo {
    AdEvent event = AdEvent::SdkInitialized;
    std::string adUnitId;
    int errorCode = 0;
    std::string errorMessage;
    AdReward reward;
};

/// Runs on whatever thread the network raises its events on.
using AdEventHandler = std::function<void(const AdEventInfo&)>;

enum class BannerPosition { BottomCenter, TopCenter };

/// The ad mediation service as the game calls it: banner, interstitial and rewarded video,
/// their load and display events, and a diagnostic screen. Every operation may be called from
/// any thread; events may arrive on another thread than the caller's.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    /// Adds a handler for one event.
    virtual void AddHandler(AdEvent event, AdEventHandler handler) = 0;
    /// Forgets every handler; no event reaches its former handlers once this returns.
    virtual void ClearHandlers() = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    /// Starts the service; `SdkInitialized` follows.
    virtual void InitializeSdk() = 0;
    /// Creates the banner, which starts loading and reports loaded or load failed.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, const glm::vec4& color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    /// Reports dismissed when the player closes it, or failed to display.
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    /// Reports the reward once watched to the end, always before dismissed; or failed to display.
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    /// Opens the service's own screen listing its state.
    virtual void ShowMediationDebugger() = 0;
    /// Stops raising events and releases the service's threads.
    virtual void Shutdown() = 0;
};

} // namespace bf
