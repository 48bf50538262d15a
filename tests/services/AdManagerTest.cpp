/*
 * Runs the ad manager inside a headless engine against an in-process house network, so ads load,
 * play, fail and close without any real service. BuildAds assembles the scene with the network
 * held. Step then alternates one engine frame with one release of the network, so an answer raised
 * after one frame reaches the manager in a later one. Cases that go through several scenarios call
 * Restart between them, which renews the engine but keeps the data folder. The parameterised cases
 * run once for each way of delivering events; the plain tests at the end check the network without
 * an engine, and the settings parser.
 */
#include "services/ServicesFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ADTest.h"
#include "services/AttributionManager.h"
#include "services/EventLines.h"
#include "services/HouseAdNetwork.h"
#include "services/HouseAdOverlay.h"

#include <nlohmann/json.hpp>

#include <thread>
#include <vector>

using namespace bf;

namespace bf {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to be declared in the namespace
// that holds HouseAdNetwork, and before the tests that print a Delivery.
void PrintTo(HouseAdNetwork::Delivery delivery, std::ostream* out);
}

namespace {

// With zero latency an answer is due as soon as it is asked for, so cases can count frames. The
// other settings keep their defaults, among them the five-second rewarded video.
HouseAdSettings Immediate() {
    HouseAdSettings settings;
    settings.latencySeconds = 0.0f;
    return settings;
}

// Used both for failure messages and for the suite's test names, so the results must stay distinct
// and free of spaces or punctuation.
const char* DeliveryName(HouseAdNetwork::Delivery delivery) {
    return delivery == HouseAdNetwork::Delivery::Worker ? "Worker" : "Frames";
}

/// Every case runs with the events raised on the network's worker and, as in the browser, by
/// the frames.
class AdManagerTest : public test::ServicesFixture, public ::testing::WithParamInterface<HouseAdNetwork::Delivery> {
protected:
    /// Managers, music, tracking and the ad manager on a house network that answers at once.
    void BuildAds(HouseAdSettings settings = Immediate(), std::string sdkKey = "house-ads-key") {
        BuildManagers();
        mAudio = BuildAudio();
        auto asset = std::make_shared<IDAsset>();
        // The padding gives the trimming something to do. An empty sdkKey arrives as three spaces,
        // which count as empty only once trimmed.
        asset->mAdSdkKey = "  " + sdkKey + " ";
        asset->mAndroidBannerID = "house-banner";
        asset->mAndroidInterID = "house-interstitial";
        asset->mAndroidRWID = " house-rewarded";
        asset->mVersion = "9.9.9";
        mNet = std::make_shared<HouseAdNetwork>(settings, HouseAdNetwork::Timing::Auto, GetParam());
        // Held from the start, so no answer can be raised until a case lets the network go.
        mNet->SetHeld(true);
        // Set before the manager exists, so that it gets this very network. The lambda keeps its
        // own shared pointer, so manager and fixture work on the same instance.
        AdManager::SetNetworkFactory([net = mNet] { return net; });
        GameObject* object = GameObject::Create("AdManager");
        mTracking = object->AddComponent<AttributionManager>();
        mAds = object->AddComponent<AdManager>();
        mAds->mIDAsset = asset;
        mTracking->mIDAsset = asset;
        // Record compares against this id, so BuildAds has to run on the thread that later runs
        // the frames.
        mMainThread = std::this_thread::get_id();
    }

    /// One frame with the network's worker held, then every event it owes is raised: each
    /// event is handed over in a known frame.
    void Step(int frames = 1) {
        // Three steps are the usual run-up: the first frame asks for initialisation, the second
        // sees the answer and requests the formats, the third sees them loaded. The network is
        // left released on return.
        for (int i = 0; i < frames; ++i) {
            mNet->SetHeld(true);
            mEngine->Frame();
            mNet->SetHeld(false);
            mNet->WaitIdle();
        }
    }
    // Assumes 60 frames a second. Adding a half rounds to the nearest frame, so 2.9 s gives 174
    // even if the float product falls just short of it.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Looked up afresh on each call, because the overlay belongs to the engine and goes away with
    // it on Restart. Null until the network has put it in.
    HouseAdOverlay* Overlay() {
        GameObject* object = GameObject::Find("HouseAds");
        return object != nullptr ? object->GetComponent<HouseAdOverlay>() : nullptr;
    }

    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& event : EventLines::Read("attribution"))
            names.push_back(event["name"].get<std::string>());
        return names;
    }

    /// Records which callbacks ran and whether they ran on the main thread.
    struct Calls {
        std::vector<std::string> log;
        // Once set it stays set, so a single callback on a wrong thread is enough to show up at
        // the end.
        bool offMain = false;
    };
    // The callback holds a reference to the Calls, which must therefore outlive any video that may
    // still report to it; the label is copied.
    std::function<void()> Record(Calls& calls, std::string what) {
        return [this, &calls, what] {
            calls.log.push_back(what);
            if (std::this_thread::get_id() != mMainThread)
                calls.offMain = true;
        };
    }

    std::shared_ptr<HouseAdNetwork> mNet;
    // The engine's objects own these three components. After Restart the pointers are stale until
    // BuildAds sets them again.
    AdManager* mAds = nullptr;
    AttributionManager* mTracking = nullptr;
    AudioManager* mAudio = nullptr;
    std::thread::id mMainThread;
};

TEST_P(AdManagerTest, StartsTheNetworkAndLoadsEveryFormatWithTrimmedUnits) {
    BuildAds();
    Step(3);
    EXPECT_TRUE(mAds->mIsInit);
    EXPECT_EQ(mAds->mAdUnitRW, "house-rewarded");
    EXPECT_EQ(mNet->state(AdFormat::Interstitial).phase, HouseAdNetwork::Phase::Ready);
    EXPECT_EQ(mNet->state(AdFormat::Rewarded).phase, HouseAdNetwork::Phase::Ready);
    EXPECT_TRUE(mAds->HaveRewardVideo());
    EXPECT_TRUE(mAds->HaveBanner());
    EXPECT_TRUE(Log::Contains("initialisation is complete"));
    // The key is trimmed on its way to the network and never written to the log.
    EXPECT_FALSE(Log::Contains("house-ads-key")) << LogText();
}

TEST_P(AdManagerTest, NoAdsMarkKeepsTheBannerHiddenWhateverItsValue) {
    BuildAds();
    Step(4); // the banner shows itself as it loads; the overlay draws it in the next frame
    ASSERT_TRUE(mAds->HaveBanner());
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(Overlay()->banner()->activeSelf());

    mAds->HideBanner();
    // The value is "0" on purpose: the mere presence of the item keeps the banner away, not what
    // it says.
    DataManager::mInstance->AddData("Account.NoAds", "0", "");
    mAds->ShowBanner();
    Step();
    EXPECT_FALSE(mAds->HaveBanner());
    EXPECT_FALSE(Overlay()->banner()->activeSelf());

    DataItemPtr account = DataManager::mInstance->getDataItemDeep("Account");
    // Deleting takes the parent as well as the item. Setting another value would not do, since any
    // value counts as the mark.
    DataManager::mInstance->DeleteDataItem(DataManager::mInstance->getDataItemDeep("Account.NoAds").get(), account);
    mAds->ShowBanner();
    Step();
    EXPECT_TRUE(mAds->HaveBanner());
    EXPECT_TRUE(Overlay()->banner()->activeSelf());
}

TEST_P(AdManagerTest, BannerAskedForBeforeInitialisationComesUpOnceLoaded) {
    BuildAds();
    // A plain frame rather than Step, which would release the network at its end and let the
    // answer out too early for the checks below.
    mEngine->Frame(); // Start: the network is asked to initialise; its answer is held back
    mAds->ShowBanner();
    EXPECT_FALSE(mAds->HaveBanner());
    EXPECT_FALSE(mNet->bannerCreated());
    mNet->SetHeld(false);
    // The network has now answered, but the manager takes the answer up only in the next frame,
    // hence the Step before mIsInit is checked.
    mNet->WaitIdle();
    Step(); // initialised: the three formats are requested
    EXPECT_TRUE(mAds->mIsInit);
    EXPECT_FALSE(mAds->HaveBanner());
    Step(); // the banner has loaded and shows itself
    EXPECT_TRUE(mAds->HaveBanner());
    EXPECT_TRUE(mNet->view().bannerVisible);
}

TEST_P(AdManagerTest, RewardVideoWithNothingReadyRunsTheFailureBeforeReturning) {
    struct Case {
        const char* name;
        std::string key;
        float fill;
        int steps;
    };
    // Three ways to have no video: a blank key, for which the manager has no network at all; no
    // frame run yet, so nothing was started; and a fill rate of 0, where loads are requested but
    // bring no ad.
    for (const Case& c : {Case{"empty SDK key", "", 1.0f, 3}, Case{"not initialised", "key", 1.0f, 0},
                          Case{"nothing loaded", "key", 0.0f, 3}}) {
        SCOPED_TRACE(c.name);
        HouseAdSettings settings = Immediate();
        settings.fillRate = c.fill;
        BuildAds(settings, c.key);
        Step(c.steps);
        Calls calls;
        // No Step follows before the check, so the failure callback has to run inside this call.
        mAds->ShowRewardVideo(Record(calls, "success"), Record(calls, "failed"), Record(calls, "close"), "");
        EXPECT_EQ(calls.log, std::vector<std::string>{"failed"});
        EXPECT_FALSE(mAds->HaveRewardVideo());
        // Without a failure callback nothing happens at all.
        mAds->ShowRewardVideo(Record(calls, "success"), nullptr, nullptr, "");
        // These frames give a late callback the chance to appear. The log keeps its single entry,
        // so the earlier failure callback is not reused for the null one.
        Step(3);
        EXPECT_EQ(calls.log, std::vector<std::string>{"failed"});
        EXPECT_EQ(mAudio->mBGMAudio->volume, 1.0f);
        if (c.key.empty()) {
            EXPECT_EQ(mAds->network(), nullptr);
        }
        // Tears the engine down while calls is still in scope, so no callback is left pointing at
        // a dead log when the next case begins.
        Restart();
    }
}

TEST_P(AdManagerTest, WatchedToTheEndRunsTheLatestSuccessThenCloseOnTheMainThread) {
    BuildAds();
    Step(3);
    Calls first, second;
    mAds->ShowRewardVideo(Record(first, "success"), Record(first, "failed"), Record(first, "close"), "");
    // Checked without a frame in between: the music goes silent within the call itself.
    EXPECT_EQ(mAudio->mBGMAudio->volume, 0.0f);
    // A second request while the first video plays: nothing is ready, so it fails at once,
    // and its callbacks replace the first one's.
    mAds->ShowRewardVideo(Record(second, "success"), Record(second, "failed"), Record(second, "close"), "retry");
    EXPECT_EQ(second.log, std::vector<std::string>{"failed"});
    EXPECT_EQ(mAds->mWhere, "retry");

    Step(); // the overlay comes up
    HouseAdOverlay* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->fullScreen()->activeSelf());
    EXPECT_FALSE(overlay->closeButton()->activeSelf());
    EXPECT_TRUE(overlay->skipButton()->activeSelf());
    StepSeconds(2.5f);
    // One frame and 2.5 s have passed of a five-second video. Just under 2.5 s remain, and the
    // countdown rounds that up to 3.
    EXPECT_EQ(overlay->countdownText()->text(), "Reward in 3");
    EXPECT_FALSE(overlay->closeButton()->GetComponent<Button>()->isActiveAndEnabled());
    // Brings the total to about 5.5 s, past the end of the video, so the reward is due and the
    // close button replaces the skip button.
    StepSeconds(3.0f);
    EXPECT_EQ(second.log, (std::vector<std::string>{"failed", "success"}));
    EXPECT_EQ(overlay->countdownText()->text(), "Reward earned!");
    EXPECT_TRUE(overlay->closeButton()->activeSelf());
    EXPECT_FALSE(overlay->skipButton()->activeSelf());

    overlay->closeButton()->GetComponent<Button>()->Click();
    // Two frames because the close event may be raised only after the first one. The second hands
    // it to the manager, and the reload it asks for is answered at the end of that step.
    Step(2);
    EXPECT_EQ(second.log, (std::vector<std::string>{"failed", "success", "close"}));
    EXPECT_TRUE(first.log.empty());
    EXPECT_FALSE(second.offMain);
    EXPECT_EQ(mAudio->mBGMAudio->volume, 1.0f);
    EXPECT_FALSE(overlay->fullScreen()->activeSelf());
    // The next video is loaded at once.
    EXPECT_EQ(mNet->state(AdFormat::Rewarded).loadRequests, 2);
    EXPECT_TRUE(mAds->HaveRewardVideo());
}

// The little scene the rewarded video plays (a ball knocking a stack over) stays on its card.
TEST_P(AdManagerTest, TheRewardedVideosAnimationStaysOnItsCard) {
    BuildAds();
    Step(3);
    Calls calls;
    mAds->ShowRewardVideo(Record(calls, "success"), Record(calls, "failed"), Record(calls, "close"), "");
    Step();
    HouseAdOverlay* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    GameObject* card = nullptr;
    for (Transform* child : overlay->fullScreen()->transform().children())
        if (child->gameObject().name() == "Card")
            card = &child->gameObject();
    ASSERT_NE(card, nullptr);
    // Takes the smallest and largest x and y over all four corners, so the box also encloses a
    // rectangle that is turned.
    auto bounds = [](GameObject& object) {
        auto corners = object.GetComponent<RectTransform>()->GetWorldCorners();
        glm::vec2 lo(corners[0]), hi(corners[0]);
        for (const glm::vec3& c : corners) {
            lo = glm::min(lo, glm::vec2(c));
            hi = glm::max(hi, glm::vec2(c));
        }
        return std::pair{lo, hi};
    };
    // Measured once, before the loop, so the check relies on the card itself standing still.
    auto [cardLo, cardHi] = bounds(*card);
    int checked = 0;
    // 160 frames are about 2.7 s, well inside the five-second video, so the card stays up
    // throughout.
    for (int frame = 0; frame < 160; ++frame) { // a whole cycle of the scene and more
        Step();
        for (Transform* child : card->transform().children()) {
            const std::string& name = child->gameObject().name();
            // rfind with position 0 tests for a prefix: names that begin with "Block" pass, as
            // does exactly "Ball"; other children of the card are skipped.
            if (name.rfind("Block", 0) != 0 && name != "Ball")
                continue;
            auto [lo, hi] = bounds(child->gameObject());
            EXPECT_TRUE(lo.x >= cardLo.x && lo.y >= cardLo.y && hi.x <= cardHi.x && hi.y <= cardHi.y)
                << name << " leaves the card at frame " << frame << ": x " << lo.x << ".." << hi.x << " of " << cardLo.x << ".."
                << cardHi.x;
            ++checked;
        }
    }
    // Seven moving pieces in each of the 160 frames, 1120 checks in all. Without this count a
    // renamed piece would slip out of the loop and the test would still pass.
    EXPECT_EQ(checked, 160 * 7);
}

TEST_P(AdManagerTest, EarlyCloseRunsOnlyTheCloseCallbackAndBringsTheMusicBack) {
    BuildAds();
    Step(3);
    Calls calls;
    mAds->ShowRewardVideo(Record(calls, "success"), Record(calls, "failed"), Record(calls, "close"), "");
    // Two of the five seconds, so the reward is not yet earned when skip is clicked.
    StepSeconds(2.0f);
    EXPECT_EQ(mAudio->mBGMAudio->volume, 0.0f);
    Overlay()->skipButton()->GetComponent<Button>()->Click();
    Step(2);
    // Runs beyond the point where the full video would have ended, to show that no reward comes
    // late.
    StepSeconds(5.0f);
    EXPECT_EQ(calls.log, std::vector<std::string>{"close"});
    EXPECT_EQ(mAudio->mBGMAudio->volume, 1.0f);
    EXPECT_TRUE(mAds->HaveRewardVideo());
}

TEST_P(AdManagerTest, DisplayFailureRunsNoCallbackAndRequestsAgainAtOnce) {
    HouseAdSettings settings = Immediate();
    // Only the first display of each kind fails; the loads themselves succeed, so both ads are
    // ready when shown.
    settings.failRewardedDisplays = 1;
    settings.failInterstitialDisplays = 1;
    BuildAds(settings);
    Step(3);
    Calls calls;
    mAds->ShowRewardVideo(Record(calls, "success"), Record(calls, "failed"), Record(calls, "close"), "");
    mAds->ShowInterstitials(true);
    Step(3);
    EXPECT_TRUE(calls.log.empty());
    // The second request comes within three frames, about 0.05 s, so it cannot be the delayed
    // retry that follows a failed load.
    EXPECT_EQ(mNet->state(AdFormat::Rewarded).loadRequests, 2);
    EXPECT_EQ(mNet->state(AdFormat::Interstitial).loadRequests, 2);
    EXPECT_TRUE(mAds->HaveRewardVideo());
}

TEST_P(AdManagerTest, LoadFailuresAreRetriedAfterTenAndThreeSeconds) {
    HouseAdSettings settings = Immediate();
    // One failure per format, so the first load fails and the retry succeeds.
    settings.failBannerLoads = 1;
    settings.failInterstitialLoads = 1;
    settings.failRewardedLoads = 1;
    BuildAds(settings);
    Step(3); // initialised, requested, failed; the retries are scheduled in this last frame
    // Counts requests, failed ones included: 1 means the retry has not been made yet, 2 that it
    // has.
    auto loads = [this](AdFormat f) { return mNet->state(f).loadRequests; };
    ASSERT_EQ(loads(AdFormat::Rewarded), 1);
    StepSeconds(2.9f);
    EXPECT_EQ(loads(AdFormat::Rewarded), 1);
    // 3.1 s since the failure, just past the three-second delay for rewarded videos. Banner and
    // interstitial wait ten.
    StepSeconds(0.2f);
    EXPECT_EQ(loads(AdFormat::Rewarded), 2);
    EXPECT_TRUE(mAds->HaveRewardVideo());
    StepSeconds(6.7f); // 9.8 s
    EXPECT_EQ(loads(AdFormat::Banner), 1);
    EXPECT_EQ(loads(AdFormat::Interstitial), 1);
    StepSeconds(0.4f); // 10.2 s
    EXPECT_EQ(loads(AdFormat::Banner), 2);
    EXPECT_EQ(loads(AdFormat::Interstitial), 2);
    EXPECT_TRUE(mAds->HaveBanner());
}

TEST_P(AdManagerTest, InterstitialSilencesTheMusicAndReportsShowAndClose) {
    // The argument makes no difference to what is checked here: both values must give the same
    // silence, events and reload.
    for (bool isTrue : {true, false}) {
        SCOPED_TRACE(isTrue);
        BuildAds();
        Step(3);
        mAds->ShowInterstitials(isTrue);
        EXPECT_EQ(mAudio->mBGMAudio->volume, 0.0f);
        EXPECT_TRUE(Log::Contains("插页出现"));
        Step();
        EXPECT_FALSE(mNet->PressClose()); // no close button in the first 2 s
        EXPECT_FALSE(Overlay()->closeButton()->activeSelf());
        // With the step above this makes 121 frames, just over the two seconds for which closing
        // is refused.
        StepSeconds(2.0f);
        EXPECT_TRUE(Overlay()->closeButton()->activeSelf());
        Overlay()->closeButton()->GetComponent<Button>()->Click();
        Step(2);
        EXPECT_EQ(mAudio->mBGMAudio->volume, 1.0f);
        EXPECT_EQ(EventNames(), (std::vector<std::string>{"WebAdShow", "WebAdClose"}));
        auto events = EventLines::Read("attribution");
        // The text "null", not a JSON null.
        EXPECT_EQ(events[0]["params"]["InType"], "null");
        EXPECT_EQ(events[0]["params"]["Verion"], "9.9.9");
        EXPECT_EQ(mNet->state(AdFormat::Interstitial).loadRequests, 2);
        // Restart keeps the data folder, so without this the second pass would read four event
        // names instead of two. The log history is cleared so that its check cannot be met by the
        // first pass.
        std::filesystem::remove_all(mFolder / "events");
        Log::ClearHistory();
        Restart();
    }
}

TEST_P(AdManagerTest, TenQuickTapsAfterASlowOneOpenTheDiagnostics) {
    struct Case {
        int quickTaps;
        bool opens;
    };
    for (Case c : {Case{10, true}, Case{9, false}}) {
        SCOPED_TRACE(c.quickTaps);
        BuildAds();
        Step(3);
        ADTest* test = GameObject::Create("ADTest")->AddComponent<ADTest>();
        // 30 frames are longer than the 0.3 s allowed between quick taps, so the first tap sets
        // the count to 0 and only the following ones add to it.
        Step(30); // half a second: the first tap is a slow one
        test->OnClickADTest();
        EXPECT_EQ(test->mClickCount, 0);
        for (int i = 0; i < c.quickTaps; ++i) {
            Step(6); // 0.1 s
            test->OnClickADTest();
        }
        // The network's view may change at once, but the overlay needs a frame to show it.
        Step();
        EXPECT_EQ(mNet->view().debuggerOpen, c.opens);
        EXPECT_EQ(Overlay()->debugger()->activeSelf(), c.opens);
        if (c.opens) {
            const std::string& text = Overlay()->debuggerText()->text();
            // The unit appears without the leading space it was given, and the key only as being
            // set, not as text.
            EXPECT_NE(text.find("'house-rewarded': ready"), std::string::npos) << text;
            EXPECT_NE(text.find("SDK key: set"), std::string::npos) << text;
            EXPECT_EQ(text.find("house-ads-key"), std::string::npos) << text;
            // Not reset: the next quick tap opens it again.
            Overlay()->debuggerCloseButton()->GetComponent<Button>()->Click();
            EXPECT_FALSE(mNet->view().debuggerOpen);
            Step(6);
            // The eleventh quick tap opens it too, so ten is a threshold to reach, not a number to
            // hit exactly.
            test->OnClickADTest();
            EXPECT_TRUE(mNet->view().debuggerOpen);
        }
        // A pause longer than 0.3 s starts the count again.
        Step(20);
        test->OnClickADTest();
        EXPECT_EQ(test->mClickCount, 0);
        Restart();
    }
}

TEST_P(AdManagerTest, ManagerGoneBeforeTheNetworkAnswersIsSafe) {
    BuildAds();
    Step(3);
    Calls calls;
    mAds->ShowRewardVideo(Record(calls, "success"), nullptr, Record(calls, "close"), "");
    // Held before the clock moves on, so the reward becomes due but cannot be raised while the
    // manager still exists.
    mNet->SetHeld(true);
    mNet->Advance(5.0f); // the reward is owed...
    Object::Destroy(&mAds->gameObject());
    // The first frame runs with the network still held; the owed event is raised after it, when
    // the manager has been destroyed.
    Step(3); // ...but the manager is gone before it arrives: nothing runs, nothing crashes
    EXPECT_TRUE(calls.log.empty());
    EXPECT_EQ(AdManager::mInstance, nullptr);
}

TEST_P(AdManagerTest, EventsRaisedWhileFramesRunAreHandedOverInOrder) {
    BuildAds();
    mNet->SetHeld(false); // the worker runs freely alongside the frames
    // Videos 0, 3, 6 and 9 are closed early and give one entry; the other eight give two, so 20
    // callbacks are expected.
    const int videos = 12;
    std::vector<std::string> expected;
    for (int i = 0; i < videos; ++i) {
        if (i % 3 != 0) // every third video is closed early
            expected.push_back("success");
        expected.push_back("close");
    }
    Calls calls;
    int shown = 0;
    // The frame limit turns a lost event into a failed check instead of an endless loop.
    for (int frame = 0; frame < 2000 && calls.log.size() < expected.size(); ++frame) {
        mEngine->Frame();
        if (mNet->view().showing != HouseAdNetwork::Showing::None) {
            // shown was already raised when the video started, so shown - 1 is its index. One
            // second leaves the reward unearned; five reach the end.
            mNet->Advance((shown - 1) % 3 == 0 ? 1.0f : 5.0f);
            mNet->PressClose();
        } else if (shown < videos && calls.log.size() == static_cast<size_t>(shown * 2 - (shown + 2) / 3) && mAds->HaveRewardVideo()) {
            mAds->ShowRewardVideo(Record(calls, "success"), Record(calls, "failed"), Record(calls, "close"), "");
            ++shown;
        }
    }
    // Lets anything still owed come out and be handed over, so a surplus callback would break the
    // comparison below.
    mNet->WaitIdle();
    mEngine->Frame();
    EXPECT_EQ(shown, videos) << LogText();
    EXPECT_EQ(calls.log, expected);
    EXPECT_FALSE(calls.offMain);
    EXPECT_EQ(mAudio->mBGMAudio->volume, 1.0f);
}

TEST_P(AdManagerTest, WithFixedFramesAnswersComeAfterTheirLatencyInGameTime) {
    HouseAdSettings settings;
    settings.latencySeconds = 0.5f;
    auto network = std::make_shared<HouseAdNetwork>(settings, HouseAdNetwork::Timing::Auto, GetParam());
    ASSERT_TRUE(network->onGameClock());
    network->InitializeSdk(); // puts in the overlay, whose frames drive the network's clock
    // Requested before initialisation is finished; both answers have the same latency and fall due
    // together.
    network->LoadInterstitial("unit");
    // However slow the machine, the answers land in the frame whose game time reaches 0.5 s.
    for (int frame = 0; frame < 45; ++frame) {
        mEngine->Frame();
        // Taken from the engine's clock rather than a frame number, so rounding in the summed
        // frame times cannot shift the expected frame. Comparing for equality catches answers that
        // are early as well as late.
        const bool due = mEngine->preciseTime() >= 0.5;
        ASSERT_EQ(network->initialized(), due) << "frame " << frame;
        ASSERT_EQ(network->state(AdFormat::Interstitial).phase, due ? HouseAdNetwork::Phase::Ready : HouseAdNetwork::Phase::Loading);
    }
    EXPECT_EQ(HouseAdNetwork(settings, HouseAdNetwork::Timing::Wall).onGameClock(), false);
}

// Builds each parameterised case twice and ends its name in Worker or Frames, so a failure tells
// which delivery it belongs to.
INSTANTIATE_TEST_SUITE_P(Delivery, AdManagerTest,
                         ::testing::Values(HouseAdNetwork::Delivery::Worker, HouseAdNetwork::Delivery::Frames),
                         [](const ::testing::TestParamInfo<HouseAdNetwork::Delivery>& delivery) {
                             return DeliveryName(delivery.param);
                         });

TEST(HouseAdNetworkTest, DeliveredByTheFramesNothingIsRaisedBetweenThem) {
    // The browser's way: no thread of its own, so an event waits for the next frame's Tick even
    // when it is due at once on the wall clock, and its handler runs inside that Tick.
    HouseAdSettings settings;
    settings.latencySeconds = 0.0f;
    auto network = std::make_shared<HouseAdNetwork>(settings, HouseAdNetwork::Timing::Wall, HouseAdNetwork::Delivery::Frames);
    std::vector<AdEvent> raised;
    bool insideTick = false;
    // The handler captures the shared pointer by reference. A copy stored in the network's own
    // handler would keep the network alive through itself.
    network->AddHandler(AdEvent::SdkInitialized, [&](const AdEventInfo& e) {
        EXPECT_TRUE(insideTick);
        raised.push_back(e.event);
        network->LoadInterstitial("unit"); // a handler may call the network again
    });
    network->AddHandler(AdEvent::InterstitialLoaded, [&](const AdEventInfo& e) { raised.push_back(e.event); });
    network->InitializeSdk();
    // Zero latency makes the answer due, but without a Tick nothing raises it.
    EXPECT_FALSE(network->initialized());
    insideTick = true;
    network->Tick(0.0);
    insideTick = false;
    // The load it asked for was due at once and was raised in the same Tick, after it.
    EXPECT_EQ(raised, (std::vector<AdEvent>{AdEvent::SdkInitialized, AdEvent::InterstitialLoaded}));
    network->SetHeld(true);
    network->LoadRewardedAd("video");
    network->Tick(1.0);
    EXPECT_EQ(network->state(AdFormat::Rewarded).phase, HouseAdNetwork::Phase::Loading) << "held, yet raised";
    network->SetHeld(false);
    network->ClearHandlers(); // never waits: nothing runs on another thread
    network->WaitIdle();
    // The phase changes although no handler is left: the network keeps its state itself and does
    // not depend on anyone listening.
    EXPECT_EQ(network->state(AdFormat::Rewarded).phase, HouseAdNetwork::Phase::Ready);
}

TEST(HouseAdSettingsTest, BadValuesNameTheFieldAndDefaultsFillTheRest) {
    // Gives one plain and one nested value. The keys left out, including the other entries of
    // failLoads, must fall back to their defaults.
    HouseAdSettings s = HouseAdSettings::FromJson(nlohmann::json::parse(R"({"fillRate": 0.5, "failLoads": {"rewarded": 2}})"), "ads.json");
    EXPECT_EQ(s.fillRate, 0.5f);
    EXPECT_EQ(s.failRewardedLoads, 2);
    EXPECT_EQ(s.failBannerLoads, 0);
    EXPECT_EQ(s.rewardedSeconds, 5.0f);
    struct Case {
        const char* json;
        const char* field;
    };
    // One case for each kind of mistake: out of range, wrong type, negative count inside a nested
    // object, number in place of an object, and a root that is no object. Nested fields are named
    // by their dotted path.
    for (Case c : {Case{R"({"fillRate": 1.5})", "fillRate"}, Case{R"({"latencySeconds": "fast"})", "latencySeconds"},
                   Case{R"({"failLoads": {"banner": -1}})", "failLoads.banner"}, Case{R"({"failDisplays": 3})", "failDisplays"},
                   Case{R"([1])", "object"}}) {
        try {
            HouseAdSettings::FromJson(nlohmann::json::parse(c.json), "config/ads.json");
            // Reached only if the bad value was accepted without an exception.
            ADD_FAILURE() << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
            // The second argument of FromJson has to appear in the message, so that it tells which
            // file to correct as well as which field.
            EXPECT_NE(std::string(e.what()).find("config/ads.json"), std::string::npos) << e.what();
        }
    }
    // The project's own configuration file must pass the same checks.
    EXPECT_NO_THROW(HouseAdSettings::Load(std::filesystem::path(BF_SOURCE_DIR) / "config" / "ads.json"));
}

} // namespace

// Defined outside the unnamed namespace to match the declaration at the top. It can still call
// DeliveryName, which is visible throughout this source file.
void bf::PrintTo(HouseAdNetwork::Delivery delivery, std::ostream* out) { *out << DeliveryName(delivery); }
