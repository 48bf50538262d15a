#include "CannonFixture.h"

#include "services/AdManager.h"
#include "services/AdNetwork.h"
#include "shooting/RotateSelf2.h"

#include <map>
#include <vector>

using namespace bf;

namespace {

// An ad network under the test's hand: it initialises and loads at once, and a rewarded video
// stays on screen until the test watches it to the end or closes it early.
class ScriptedAdNetwork : public AdNetwork {
public:
    void AddHandler(AdEvent event, AdEventHandler handler) override { mHandlers[event].push_back(std::move(handler)); }
    void ClearHandlers() override { mHandlers.clear(); }
    void SetSdkKey(const std::string&) override {}
    void InitializeSdk() override { Raise(AdEvent::SdkInitialized, ""); }
    void CreateBanner(const std::string&, BannerPosition) override {}
    void SetBannerBackgroundColor(const std::string&, const glm::vec4&) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    void LoadInterstitial(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string&) override {}
    void LoadRewardedAd(const std::string& unit) override {
        if (mVideosToLoad > 0) {
            --mVideosToLoad;
            mReady = true;
            Raise(AdEvent::RewardedLoaded, unit);
        }
    }
    bool IsRewardedAdReady(const std::string&) const override { return mReady; }
    void ShowRewardedAd(const std::string& unit) override {
        mReady = false;
        mShown.push_back(unit);
        Raise(AdEvent::RewardedDisplayed, unit);
    }
    void ShowMediationDebugger() override {}
    void Shutdown() override { mHandlers.clear(); }

    void WatchToTheEnd() {
        Raise(AdEvent::RewardedReceivedReward, mShown.back());
        Raise(AdEvent::RewardedDismissed, mShown.back());
    }
    void CloseEarly() { Raise(AdEvent::RewardedDismissed, mShown.back()); }

    int mVideosToLoad = 100;
    bool mReady = false;
    std::vector<std::string> mShown;

private:
    void Raise(AdEvent event, const std::string& unit) {
        AdEventInfo info;
        info.event = event;
        info.adUnitId = unit;
        for (const AdEventHandler& handler : mHandlers[event])
            handler(info);
    }
    std::map<AdEvent, std::vector<AdEventHandler>> mHandlers;
};

class CannonClaimTest : public test::CannonFixture {
protected:
    void SetUp() override {
        CannonFixture::SetUp();
        mNetwork = std::make_shared<ScriptedAdNetwork>();
        AdManager::SetNetworkFactory([network = mNetwork] { return network; });
        mEngine->BeginBuild();
        GameObject::Create("AdManager")->AddComponent<AdManager>();
        mEngine->EndBuild();
        Frames(2); // starts, initialises and loads a video
        ASSERT_NE(AdManager::mInstance, nullptr);
        ASSERT_TRUE(AdManager::mInstance->HaveRewardVideo());
    }
    void TearDown() override {
        AdManager::SetNetworkFactory(nullptr);
        CannonFixture::TearDown();
    }
    // Level 16: "Cannon_05" (level 15) is reached and still locked.
    void OfferCannon05() {
        SetLevelNumber(16);
        mPanel->ShowCannonPanel();
        Tap("Cannon_05");
        ASSERT_TRUE(Shown("Unlock/Claim/Video"));
    }
    std::shared_ptr<ScriptedAdNetwork> mNetwork;
};

TEST_F(CannonClaimTest, AVideoClosedEarlyUnlocksNothing) {
    OfferCannon05();
    Press("Unlock/Claim/Video");
    ASSERT_EQ(mNetwork->mShown.size(), 1u);
    mNetwork->CloseEarly();
    Frames(2);
    EXPECT_FALSE(Account::Has("Account.UnLock_Cannon_05"));
    EXPECT_TRUE(Item("Cannon_05").mIsLock);
    EXPECT_TRUE(Shown("Unlock/Claim"));
    EXPECT_EQ(Account::Text("Account.Cannon"), "Cannon_01");

    // Watched to the end, the next video unlocks it.
    Press("Unlock/Claim/Video");
    ASSERT_EQ(mNetwork->mShown.size(), 2u);
    mNetwork->WatchToTheEnd();
    Frames(2);
    EXPECT_TRUE(Account::Has("Account.UnLock_Cannon_05"));
    EXPECT_FALSE(Item("Cannon_05").mIsLock);
    EXPECT_FALSE(Shown("Unlock/Claim"));
    EXPECT_EQ(Account::Text("Account.Cannon"), "Cannon_05");
}

TEST_F(CannonClaimTest, Cannon03NeedsNoVideo) {
    SetLevelNumber(6);
    mPanel->ShowCannonPanel();
    Tap("Cannon_03");
    Press("Unlock/Claim/Free"); // bound to the same claim call as the video button
    EXPECT_TRUE(Account::Has("Account.UnLock_Cannon_03"));
    EXPECT_TRUE(mNetwork->mShown.empty());
    EXPECT_FALSE(Shown("Unlock/Claim"));
}

TEST_F(CannonClaimTest, NoVideoReadyNoClaim) {
    mNetwork->mReady = false;
    mNetwork->mVideosToLoad = 0;
    OfferCannon05();
    Press("Unlock/Claim/Video");
    Frames(2);
    EXPECT_TRUE(mNetwork->mShown.empty());
    EXPECT_FALSE(Account::Has("Account.UnLock_Cannon_05"));
}

TEST_F(CannonClaimTest, ClaimButtonShowsWhetherAVideoIsReady) {
    OfferCannon05();
    GameObject& spinner = Widget("Unlock/Claim/Video/Waiting");
    spinner.transform().SetLocalEulerAngles({0.0f, 0.0f, 40.0f});
    Frames(2);
    EXPECT_FALSE(spinner.activeSelf());
    EXPECT_FALSE(spinner.GetComponent<RotateSelf2>()->enabled());
    EXPECT_EQ(spinner.transform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(mPanel->mVideoText->color, glm::vec4(1.0f));
    EXPECT_EQ(mPanel->mVideoPlayIcon->color, glm::vec4(1.0f));

    mNetwork->mReady = false;
    Frames(2);
    EXPECT_TRUE(spinner.activeSelf());
    EXPECT_TRUE(spinner.GetComponent<RotateSelf2>()->enabled());
    EXPECT_EQ(mPanel->mVideoCoinIcon->color, mPanel->mVideoFalseColor);
}

} // namespace
