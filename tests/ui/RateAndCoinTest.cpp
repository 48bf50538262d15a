/*
 * Exercises the rating prompt and the coin counter on the main UI that the fixture builds in code,
 * without drawing. The rating tests swap in a URL handler that records addresses in a list, so a
 * request for the store page can be checked and leaves the process untouched. They move from level
 * to level through the battle panel, and the account keeps what must survive a run. The coin tests
 * keep the level flow inactive and compare the counter's text with the stored balance.
 */
#include "ScreensFixture.h"

#include "engine/platform/Platform.h"

using namespace bf;

namespace {

class RateGameTest : public test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Platform::SetUrlHandler([this](const std::string& url) {
            mOpened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The handler captures `this` and is held statically, so it has to go before this object
        // does.
        Platform::SetUrlHandler(nullptr);
        ScreensFixture::TearDown();
    }
    // Winning `level`: the victory screen's next button.
    void WinLevel(int level) {
        // NextLevel counts on from the saved level: after a win of level 3 the log reports stage
        // 4.
        SetLevel(level);
        mBattle->NextLevel();
        UntilLevelLoaded();
    }
    std::vector<std::string> mOpened;
};

TEST_F(RateGameTest, OpensAfterWinningLevelThreeOncePerRun) {
    BuildMainUI();
    UntilLevelLoaded();
    WinLevel(1);
    WinLevel(2);
    EXPECT_FALSE(mRate->gameObject().activeSelf());
    WinLevel(3);
    EXPECT_TRUE(mRate->gameObject().activeSelf());
    EXPECT_TRUE(Log::Contains("当前关卡数stage为:4"));
    EXPECT_FALSE(mRate->mBtn_Off->activeSelf());
    // Three seconds at 60 frames a second, and two frames to spare: the close button stays hidden
    // until then.
    Frames(3 * 60 + 2);
    EXPECT_TRUE(mRate->mBtn_Off->activeSelf());

    // Two stars light indices 0 and 1, so index 2 is the first empty one. Nothing is stored for a
    // low rating, so at level 4 only the panel's memory of this run keeps the prompt away.
    mRate->OnClickStar(2);
    EXPECT_EQ(mRate->mStarList[1]->color, mRate->mStarNormalColor);
    EXPECT_EQ(mRate->mStarList[2]->color, mRate->mStarEmptyColor);
    EXPECT_TRUE(mOpened.empty());
    EXPECT_FALSE(Account::Has("Account.RateGame"));
    mRate->ShotPanel();
    WinLevel(4);
    EXPECT_FALSE(mRate->gameObject().activeSelf());
}

TEST_F(RateGameTest, FourStarsOpenTheStorePageAndAreRemembered) {
    BuildMainUI();
    UntilLevelLoaded();
    WinLevel(5);
    ASSERT_TRUE(mRate->gameObject().activeSelf());
    mRate->OnClickStar(5);
    for (const auto& star : mRate->mStarList)
        EXPECT_EQ(star->color, mRate->mStarNormalColor);
    ASSERT_EQ(mOpened.size(), 1u);
    EXPECT_EQ(mOpened[0], "market://details?id=com.breakfort.game");
    EXPECT_EQ(Account::Text("Account.RateGame"), "1");
    // A new run: the stored rating keeps the prompt away.
    mRate->mIsShow = false;
    mRate->ShotPanel();
    WinLevel(6);
    EXPECT_FALSE(mRate->gameObject().activeSelf());
}

class CoinTest : public test::ScreensFixture {};

TEST_F(CoinTest, AddAndLoseSaveAtOnceAndFollowOutsideChanges) {
    BuildMainUI(false);
    Frames(1);
    int start = CommonPanel::StoredMoney();
    EXPECT_EQ(mCoins->mMoneyText->text(), std::to_string(start));
    mCoins->AddMoney(5);
    mCoins->LoseMoney(5);
    EXPECT_EQ(CommonPanel::StoredMoney(), start);
    // Only gains count here: 5 added and 5 lost leave 5, while the balance is back at its start.
    EXPECT_EQ(mCoins->mTheCurrentLevelMoney, 5);
    EXPECT_TRUE(Log::Contains("GoldADD : 5"));
    EXPECT_TRUE(Log::Contains("GoldLose : 5"));

    // The cannon shop writes the balance directly; the counter follows, and its next change
    // starts from the stored balance.
    Account::Save("Account.Money", 300);
    Frames(1);
    EXPECT_EQ(mCoins->mMoneyText->text(), "300");
    Account::Save("Account.Money", 100);
    // No frame runs after the outside save, so the text may still be at 300. 100 + 20 = 120 proves
    // the stored balance is read again; a stale one would give 320.
    mCoins->AddMoney(20);
    EXPECT_EQ(CommonPanel::StoredMoney(), 120);
}

TEST_F(CoinTest, MissingBalanceStartsAtZero) {
    BuildMainUI(false);
    Frames(1);
    DataManager::mInstance->getDataItemDeep("Account")->mItemList.erase(
        std::remove_if(DataManager::mInstance->getDataItemDeep("Account")->mItemList.begin(),
                       DataManager::mInstance->getDataItemDeep("Account")->mItemList.end(),
                       [](const DataItemPtr& item) { return item->mKey == "Money"; }),
        DataManager::mInstance->getDataItemDeep("Account")->mItemList.end());
    // Start is called by hand to read the account again now that the entry is gone.
    mCoins->Start();
    EXPECT_EQ(mCoins->mMoney, 0);
    EXPECT_EQ(mCoins->mMoneyText->text(), "0");
    // The balance has no floor at zero: 0 - 3 is stored as -3.
    mCoins->LoseMoney(3);
    EXPECT_EQ(Account::Text("Account.Money"), "-3");
}

} // namespace
