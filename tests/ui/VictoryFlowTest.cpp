#include "ScreensFixture.h"
#include "flow/LevelReferee.h"

#include "data/DataItemJson.h"
#include "data/SaveFile.h"
#include "ui/SaveNotice.h"

#include <algorithm>

using namespace bf;

namespace {

// Winning, retrying and moving on: one screen at a time, and coins paid once per level won.
class VictoryFlowTest : public test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        BuildMainUI();
        mWin->mRewardCoins = cCoins;
        mEngine->BeginBuild();
        GameObject* notice = Child("SaveNotice", mUi->gameObject());
        mNotice = notice->AddComponent<SaveNotice>();
        GameObject* plate = Child("Plate", *notice);
        plate->AddComponent<Text>("Progress could not be saved", 30);
        plate->SetActive(false);
        mNotice->mPlate = plate;
        mEngine->EndBuild();
        UntilLevelLoaded();
    }

    // Knocks down enough of the structure for the bar to fill.
    void BringDown() {
        ASSERT_TRUE(mModel);
        StandOnly(static_cast<int>(mModel->mHitbox.size()) - 6);
        Frames(2);
        ASSERT_TRUE(mWin->gameObject().activeSelf());
    }
    void UntilNextButton() {
        for (int i = 0; i < 300 && !mWin->mNextBtn->activeSelf(); ++i)
            mEngine->Frame();
        ASSERT_TRUE(mWin->mNextBtn->activeSelf()) << "no next button on the victory screen";
    }
    int Money() { return Account::Int("Account.Money", 0); }
    // What the next start would see: a value of the account as read back from its file.
    static std::string Saved(const std::string& key) {
        std::string text = SaveFile::Read(DataManager::SaveFolder() / "Account.dat");
        DataManager::mInstance->ArchiveDecryption(text);
        DataItemPtr account = DataItemJson::Parse(text);
        for (const DataItemPtr& item : account->mItemList)
            if (item->mKey == key)
                return item->mValue;
        return "(missing)";
    }
    static long Lines(const std::string& part) {
        auto lines = Log::History();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    static constexpr int cCoins = 50;
    SaveNotice* mNotice = nullptr;
};

TEST_F(VictoryFlowTest, AWinAfterTheLastShotShowsOnlyTheVictory) {
    mFail->ShowPanel(); // the last shot is gone; its ball is still on the way
    BringDown();
    EXPECT_FALSE(mFail->gameObject().activeSelf()) << "failure screen under the victory";
    EXPECT_TRUE(LevelReferee::Current().Won());
}

TEST_F(VictoryFlowTest, RetryAndNextLeaveACleanScreenAndAWinPaysOnce) {
    int start = Money();
    BringDown();
    EXPECT_EQ(Money(), start + cCoins);

    // Retry the level just won: the screen clears, and winning it again pays nothing more.
    mBattle->ReloadLevel();
    EXPECT_FALSE(mWin->gameObject().activeSelf());
    EXPECT_FALSE(mFail->gameObject().activeSelf());
    UntilLevelLoaded();
    EXPECT_EQ(Account::Int("Account.Level"), 1);
    BringDown();
    EXPECT_EQ(Money(), start + cCoins) << "a re-won level paid again";
    UntilNextButton();

    // Next: a clean screen; the next level's win pays again.
    mBattle->NextLevel();
    EXPECT_FALSE(mWin->gameObject().activeSelf());
    EXPECT_FALSE(mFail->gameObject().activeSelf());
    UntilLevelLoaded();
    EXPECT_EQ(Account::Int("Account.Level"), 2);
    BringDown();
    EXPECT_EQ(Money(), start + 2 * cCoins);
    Frames(30);
    EXPECT_EQ(Money(), start + 2 * cCoins);
}

TEST_F(VictoryFlowTest, AChestLeftOpenByARetryIsClosedOnTheNextVictory) {
    SetLevel(4);
    mBattle->ReloadLevel();
    UntilLevelLoaded();
    BringDown();
    for (int i = 0; i < 300 && !mWin->mGetChestPlane->activeSelf(); ++i)
        mEngine->Frame();
    ASSERT_TRUE(mWin->mGetChestPlane->activeSelf());
    mBattle->ReloadLevel();
    UntilLevelLoaded();
    SetLevel(5);
    BringDown();
    EXPECT_FALSE(mWin->mGetChestPlane->activeSelf()) << "the chest of level 4 still open on level 5";
    EXPECT_FALSE(mWin->mChestAnim->GetBool("IsOpen"));
}

TEST_F(VictoryFlowTest, ARefusedSaveLeavesTheGameGoingAndGrantsNothingTwice) {
    // Root ignores file modes; a folder (not empty, so no clean-up takes it away) where the
    // save's temporary file goes refuses the write for anyone.
    std::filesystem::path blocker = DataManager::SaveFolder() / "Account.dat.tmp";
    std::filesystem::create_directories(blocker / "in-the-way");
    int start = Money();
    long before = Lines("Account.dat was not saved");

    BringDown();
    Frames(30);
    EXPECT_EQ(Money(), start + cCoins);
    EXPECT_EQ(Lines("Account.dat was not saved"), before + 1) << "one line per refused save";
    EXPECT_TRUE(mNotice->showing());
    EXPECT_TRUE(LevelReferee::Current().Won());

    // The note fades on game time and the flow goes on to the next level.
    UntilNextButton();
    Frames(static_cast<int>((SaveNotice::cHoldSeconds + SaveNotice::cFadeSeconds) * 60.0f) + 5);
    EXPECT_FALSE(mNotice->showing());
    mBattle->NextLevel();
    UntilLevelLoaded();
    EXPECT_EQ(Account::Int("Account.Level"), 2);
    EXPECT_EQ(Money(), start + cCoins);
    EXPECT_EQ(Lines("Account.dat was not saved"), before + 2);

    // Once writes work again, the next save carries everything held in memory.
    std::filesystem::remove_all(blocker);
    EXPECT_EQ(Saved("Level"), "1");
    EXPECT_TRUE(Account::SaveRecord());
    EXPECT_EQ(Saved("Level"), "2");
    EXPECT_EQ(Saved("Money"), std::to_string(start + cCoins));
}

TEST_F(VictoryFlowTest, AnUnusableSaveKeyTellsThePlayerAsARefusedWriteDoes) {
    const std::string key = DataManager::mInstance->mSaveKey;
    DataManager::mInstance->mSaveKey.clear();
    long before = Lines("Account.dat was not saved");
    EXPECT_FALSE(Account::Save("Account.Money", Money() + 1));
    EXPECT_EQ(Lines("Account.dat was not saved"), before + 1);
    EXPECT_TRUE(mNotice->showing()) << "the account's failure reaches the screens' notice";
    DataManager::mInstance->mSaveKey = key;
}

} // namespace
