/*
 * Takes the game's adverts through a repeating cycle of load, show and reload. Start reads the key
 * and ad units, then InitAdSdk makes the network, attaches the handlers and starts it; the first
 * requests go out only after the network reports that it is initialised. Closing a full-screen ad
 * requests the next one, and a failed load is retried after a delay. Handlers run on the network's
 * thread and queue their work through mSelf, so a manager destroyed in the meantime is skipped.
 * Other classes reach the manager through mInstance, which can be null.
 */
#include "services/AdManager.h"

#include "data/DataManager.h"
#include "data/IDAsset.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/StringTools.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "services/AttributionManager.h"
#include "services/AudioManager.h"
#include "services/HouseAdNetwork.h"
#include "services/ServiceData.h"
#include "ui/UiCalls.h"

namespace bf {
namespace {

// A function-local static is built on first use, so a factory can be set whatever the order of
// static initialisation. While it is empty, InitAdSdk falls back to the house-ad network.
std::function<std::shared_ptr<AdNetwork>()>& Factory() {
    static std::function<std::shared_ptr<AdNetwork>()> factory;
    return factory;
}

} // namespace

AdManager* AdManager::mInstance = nullptr;

// The manager constructed last takes over mInstance, which is why both clean-up paths compare it
// with this before clearing it.
AdManager::AdManager() : mLastFreeVideoTime(std::chrono::system_clock::now()) { mInstance = this; }

// OnDestroy leaves mNetwork set, so a manager that went through it calls Shutdown again here; a
// network implementation has to accept the second call.
AdManager::~AdManager() {
    if (mNetwork)
        mNetwork->Shutdown();
    if (mInstance == this)
        mInstance = nullptr;
}

void AdManager::OnDestroy() {
    if (mNetwork) {
        // The handlers hold a bare this pointer. ClearHandlers promises that no event reaches them
        // once it returns, so it comes before anything else is taken down.
        mNetwork->ClearHandlers();
        mNetwork->Shutdown();
    }
    if (mInstance == this)
        mInstance = nullptr;
}

void AdManager::SetNetworkFactory(std::function<std::shared_ptr<AdNetwork>()> factory) { Factory() = std::move(factory); }

void AdManager::Start() {
    // Set before InitAdSdk because the network's thread copies mSelf as soon as events arrive;
    // without it their queued work would find no manager.
    mSelf = this;
    if (!mIDAsset)
        mIDAsset = IDAsset::Config();
    // Without an SDK key InitAdSdk returns before it makes a network, so mNetwork stays null. Keys
    // and units are trimmed first, so one made only of blanks counts as missing.
    if (Trimmed(mIDAsset->mAdSdkKey).empty())
        mIsAdsOn = false;
    mAdUnitBanner = Trimmed(mIDAsset->mAndroidBannerID);
    mAdUnitInter = Trimmed(mIDAsset->mAndroidInterID);
    mAdUnitRW = Trimmed(mIDAsset->mAndroidRWID);
    // A missing unit switches off only its own kind of ad. Start only ever clears these switches,
    // so a kind turned off in the scene stays off.
    if (mAdUnitBanner.empty())
        mIsBannerOn = false;
    if (mAdUnitInter.empty())
        mIsInterOn = false;
    if (mAdUnitRW.empty())
        mIsRewordOn = false;
    mIsInit = false;
    mIsHasBanner = false;
    InitAdSdk();
}

void AdManager::InitAdSdk() {
    mIsInit = false;
    mIsHasBanner = false;
    if (!mIsAdsOn)
        return;
    if (!mNetwork)
        mNetwork = Factory() ? Factory()() : std::make_shared<HouseAdNetwork>(HouseAdNetwork::ConfiguredSettings());
    // Handlers must be in place before InitializeSdk: the initialised event is what triggers the
    // first loads, and if it were missed nothing would be requested.
    RegisterHandlers();
    mNetwork->SetSdkKey(Trimmed(mIDAsset->mAdSdkKey));
    mNetwork->InitializeSdk();
}

// Each lambda forwards just the event fields its method takes. They capture this directly and so
// depend on OnDestroy clearing them.
void AdManager::RegisterHandlers() {
    AdNetwork& n = *mNetwork;
    n.AddHandler(AdEvent::SdkInitialized, [this](const AdEventInfo&) { OnSdkInitializedEvent(); });
    n.AddHandler(AdEvent::BannerLoaded, [this](const AdEventInfo& e) { OnBannerAdLoadedEvent(e.adUnitId); });
    n.AddHandler(AdEvent::BannerLoadFailed, [this](const AdEventInfo& e) { OnBannerAdLoadFailedEvent(e.adUnitId, e.errorCode); });
    n.AddHandler(AdEvent::InterstitialLoaded, [this](const AdEventInfo& e) { OnInterstitialLoadedEvent(e.adUnitId); });
    n.AddHandler(AdEvent::InterstitialLoadFailed, [this](const AdEventInfo& e) { OnInterstitialFailedEvent(e.adUnitId, e.errorCode); });
    n.AddHandler(AdEvent::InterstitialFailedToDisplay,
                 [this](const AdEventInfo& e) { InterstitialFailedToDisplayEvent(e.adUnitId, e.errorCode); });
    n.AddHandler(AdEvent::InterstitialDismissed, [this](const AdEventInfo& e) { OnInterstitialDismissedEvent(e.adUnitId); });
    n.AddHandler(AdEvent::RewardedLoaded, [this](const AdEventInfo& e) { OnRewardedAdLoadedEvent(e.adUnitId); });
    n.AddHandler(AdEvent::RewardedLoadFailed, [this](const AdEventInfo& e) { OnRewardedAdFailedEvent(e.adUnitId, e.errorCode); });
    n.AddHandler(AdEvent::RewardedFailedToDisplay,
                 [this](const AdEventInfo& e) { OnRewardedAdFailedToDisplayEvent(e.adUnitId, e.errorCode); });
    n.AddHandler(AdEvent::RewardedDisplayed, [this](const AdEventInfo& e) { OnRewardedAdDisplayedEvent(e.adUnitId); });
    n.AddHandler(AdEvent::RewardedClicked, [this](const AdEventInfo& e) { OnRewardedAdClickedEvent(e.adUnitId); });
    n.AddHandler(AdEvent::RewardedDismissed, [this](const AdEventInfo& e) { OnRewardedAdDismissedEvent(e.adUnitId); });
    n.AddHandler(AdEvent::RewardedReceivedReward,
                 [this](const AdEventInfo& e) { OnRewardedAdReceivedRewardEvent(e.adUnitId, e.reward); });
}

// The task carries a copy of mSelf instead of this, because the manager may be destroyed between
// queuing and running; get() then gives null and the work is dropped.
void AdManager::OnMainThread(void (AdManager::*work)()) {
    MainThreadDispatcher::Enqueue([self = mSelf, work] {
        if (AdManager* manager = self.get())
            (manager->*work)();
    });
}

// ---- the network's events (its thread) ----

void AdManager::OnSdkInitializedEvent() { OnMainThread(&AdManager::OnInitialisedOnMain); }

// Showing the banner reads the account and sets a flag, and a timed retry is an engine call:
// both belong on the main thread, so these handlers hand over too.
void AdManager::OnBannerAdLoadedEvent(const std::string& adUnitId) { OnMainThread(&AdManager::ShowBanner); }

// Each failure schedules one new request and that request can fail in turn, so retries go on at
// this pace until a banner loads.
void AdManager::OnBannerAdLoadFailedEvent(const std::string& adUnitId, int errorCode) {
    MainThreadDispatcher::Enqueue([self = mSelf] {
        if (AdManager* manager = self.get())
            manager->Invoke(&AdManager::RequestBanner, 10.0f);
    });
}

// Nothing is recorded here, since readiness is asked of the network at the moment of showing.
void AdManager::OnInterstitialLoadedEvent(const std::string& adUnitId) {}

void AdManager::OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode) {
    MainThreadDispatcher::Enqueue([self = mSelf] {
        if (AdManager* manager = self.get())
            manager->Invoke(&AdManager::RequestInterstitial, 10.0f);
    });
}

// Runs straight on the network's thread: it only reads the unit name, which Start sets before the
// network starts, and network operations may be called from any thread.
void AdManager::InterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode) { RequestInterstitial(); }

void AdManager::OnInterstitialDismissedEvent(const std::string& adUnitId) { OnMainThread(&AdManager::OnInterstitialClosedOnMain); }

void AdManager::OnRewardedAdLoadedEvent(const std::string& adUnitId) {}

// Same scheme as the interstitial retry, but with a delay of 3 instead of 10.
void AdManager::OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode) {
    MainThreadDispatcher::Enqueue([self = mSelf] {
        if (AdManager* manager = self.get())
            manager->Invoke(&AdManager::RequestRewardVideo, 3.0f);
    });
}

void AdManager::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode) { RequestRewardVideo(); }

void AdManager::OnRewardedAdDisplayedEvent(const std::string& adUnitId) {}

void AdManager::OnRewardedAdClickedEvent(const std::string& adUnitId) {}

void AdManager::OnRewardedAdDismissedEvent(const std::string& adUnitId) { OnMainThread(&AdManager::OnVideoClosedOnMain); }

// The reward's label and amount go no further; the success callback takes no arguments and the
// caller decides what is granted.
void AdManager::OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward) {
    OnMainThread(&AdManager::OnRewardOnMain);
}

// ---- main thread ----

void AdManager::OnInitialisedOnMain() {
    Log::Warning("AdManager: the ad network reported that its initialisation is complete");
    // Must be set before the requests below, because the banner's loaded event leads to
    // ShowBanner, which does nothing while this is false.
    mIsInit = true;
    if (mIsInterOn)
        RequestInterstitial();
    if (mIsRewordOn)
        RequestRewardVideo();
    if (mIsBannerOn)
        RequestBanner();
}

void AdManager::OnInterstitialClosedOnMain() {
    SetMusicVolume(1.0f);
    RequestInterstitial();
    Track("WebAdClose", "InType:null");
}

// Runs however the video ended. One watched to the end also produces the reward event, which the
// network reports before the dismissal; one closed early gives only this callback.
void AdManager::OnVideoClosedOnMain() {
    RequestRewardVideo();
    SetMusicVolume(1.0f);
    if (videoPlayClose)
        videoPlayClose();
}

void AdManager::OnRewardOnMain() {
    if (videoPlaySuccess)
        videoPlaySuccess();
}

// Creating the banner also starts its loading. The loaded event then calls ShowBanner, so no other
// call is needed for it to appear.
void AdManager::RequestBanner() {
    mNetwork->CreateBanner(mAdUnitBanner, BannerPosition::BottomCenter);
    mNetwork->SetBannerBackgroundColor(mAdUnitBanner, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

void AdManager::RequestInterstitial() { mNetwork->LoadInterstitial(mAdUnitInter); }

void AdManager::RequestRewardVideo() { mNetwork->LoadRewardedAd(mAdUnitRW); }

void AdManager::ShowBanner() {
    // Within this class mIsInit becomes true only in answer to an event from mNetwork, so past
    // this test the pointer is known to be set.
    if (!mIsInit || !mIsAdsOn || !mIsBannerOn)
        return;
    // The mark's presence alone keeps the banner away, whatever its value.
    if (ServiceData::Data().getDataItemDeep("Account.NoAds"))
        return;
    mIsHasBanner = true;
    mNetwork->ShowBanner(mAdUnitBanner);
}

// Hiding is not remembered as a wish: a later loaded event calls ShowBanner again, and only the
// account mark or a cleared switch stops it there.
void AdManager::HideBanner() {
    if (!mIsInit || !mIsAdsOn || !mIsBannerOn)
        return;
    mIsHasBanner = false;
    mNetwork->HideBanner(mAdUnitBanner);
}

// Does not write "Account.NoAds" itself; whoever wants the banner to stay away has to store that
// mark as well.
void AdManager::NoAds() { HideBanner(); }

void AdManager::DestroyBannerAndInterstitial() { HideBanner(); }

void AdManager::ShowIn() {
    // With advertising off no network was ever made, so this call has to be harmless then.
    if (!mNetwork)
        return;
    if (!mNetwork->IsInterstitialReady(mAdUnitInter))
        RequestInterstitial();
}

void AdManager::ShowInterstitials(bool IsTrue) {
    if (!mIsInit || !mIsAdsOn || !mIsInterOn || !mNetwork->IsInterstitialReady(mAdUnitInter))
        return;
    Log::Info("插页出现");
    mAdsPlayTime = Time::time();
    mNetwork->ShowInterstitial(mAdUnitInter);
    // The music stays muted until the dismissed event, whose main-thread work sets the volume back
    // to 1.
    SetMusicVolume(0.0f);
    Track("WebAdShow", "InType:null");
}

void AdManager::ShowRewardVideo(std::function<void()> VideoPlaySuccess, std::function<void()> VideoPlayFailed,
                                std::function<void()> VideoPlayClose, const std::string& from_where) {
    // Stored before the readiness test because the failure path below calls one of them at once.
    // This also replaces the callbacks of an earlier request when no video can be shown.
    videoPlaySuccess = std::move(VideoPlaySuccess);
    videoPlayFailed = std::move(VideoPlayFailed);
    videoPlayClose = std::move(VideoPlayClose);
    mWhere = from_where;
    if (HaveRewardVideo()) {
        mAdsPlayTime = Time::time();
        SetMusicVolume(0.0f);
        mNetwork->ShowRewardedAd(mAdUnitRW);
        return;
    }
    if (videoPlayFailed)
        videoPlayFailed();
}

// Button scripts ask this every frame, so it should stay cheap and free of side effects. The null
// test must come before the call on mNetwork, which is missing while advertising is off.
bool AdManager::HaveRewardVideo() const {
    return mIsInit && mIsAdsOn && mIsRewordOn && mNetwork && mNetwork->IsRewardedAdReady(mAdUnitRW);
}

void AdManager::ShowTestSuite() {
    if (mNetwork)
        mNetwork->ShowMediationDebugger();
    else
        Log::Info("AdManager: advertising is off; no diagnostic screen");
}

// Writes an absolute level, 0 when an ad opens and 1 when it closes; the level in force before the
// ad is not kept. Scenes without music are skipped.
void AdManager::SetMusicVolume(float volume) {
    if (AudioManager::mInstance != nullptr && AudioManager::mInstance->mBGMAudio)
        AudioManager::mInstance->mBGMAudio->volume = volume;
}

void AdManager::Track(const std::string& event, const std::string& addition) {
    if (AttributionManager::mInstance != nullptr)
        AttributionManager::mInstance->Tracking_RichEvent(event, addition);
}

void AdManager::RegisterType() {
    TypeRegistry::Register<AdManager>("AdManager")
        .Field("mIsAdsOn", &AdManager::mIsAdsOn)
        .Field("mIsBannerOn", &AdManager::mIsBannerOn)
        .Field("mIsInterOn", &AdManager::mIsInterOn)
        .Field("mIsRewordOn", &AdManager::mIsRewordOn);
    UiCalls::Register("AdManager.ShowTestSuite", &AdManager::ShowTestSuite);
    UiCalls::Register("AdManager.NoAds", &AdManager::NoAds);
}

} // namespace bf
