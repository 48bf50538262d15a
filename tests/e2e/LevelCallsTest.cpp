// The calls that end a level, frame by frame, in the whole game played through the real input
// path: the bar's fill, the victory screen, the won flag, the tracking events and the account
// as it changes. Where the rules of a level live may move; this sequence may not.
#include "GameSession.h"
#include "data/DataItem.h"
#include "data/DataManager.h"
#include "engine/ui/Image.h"
#include "flow/LevelReferee.h"
#include "flow/MainUI.h"
#include "ui/BattelPanel.h"
#include "ui/FailPanel.h"
#include "ui/GameLinks.h"
#include "ui/WinPanel.h"

#include <fmt/format.h>

#include <map>
#include <string>
#include <vector>

using namespace bf;

namespace {

class LevelCallsTest : public test::GameSession {
protected:
    void TearDown() override {
        GameLinks::SetTrackListener(nullptr);
        test::GameSession::TearDown();
    }

    // Runs frames, noting each change the player or the services would see, until `done`.
    void Watch(int frames, const std::function<bool()>& done) {
        for (int i = 0; i < frames && !done(); ++i) {
            Frames(1);
            ++mFrame;
            Note();
        }
    }

    void Note() {
        BattelPanel& hud = *MainUI::mInstance->mBattelPanel;
        const std::string fill = fmt::format("{:.4f}", hud.mPass_per->fillAmount());
        if (fill != mFill)
            Add("fill " + fill);
        mFill = fill;
        const bool win = MainUI::mInstance->mWinPanel->gameObject().activeSelf();
        if (win != mWinOpen)
            Add(win ? "victory screen opens" : "victory screen closes");
        mWinOpen = win;
        const bool won = LevelReferee::Current().Won();
        if (won != mWon)
            Add(won ? "won" : "won cleared");
        mWon = won;
        // Between two level scenes there is no rig, and no count to show.
        const int shots = PlayerControl::mInstance != nullptr ? Shots() : -1;
        if (shots != mShots)
            Add(fmt::format("shots {}", shots));
        mShots = shots;
        const bool fail = MainUI::mInstance->mFailPanel->gameObject().activeSelf();
        if (fail != mFailOpen)
            Add(fail ? "failure screen opens" : "failure screen closes");
        mFailOpen = fail;
        for (const DataItemPtr& item : DataManager::mInstance->getDataItemDeep("Account")->mItemList) {
            if (item->mKey == "ID" || item->mKey == "CreateTime" || item->mKey == "EnergyTime")
                continue;
            std::string& seen = mAccount[item->mKey];
            if (mAccountRead && seen != item->mValue)
                Add("account " + item->mKey + "=" + item->mValue);
            seen = item->mValue;
        }
        mAccountRead = true;
    }

    void Add(const std::string& call) { mCalls.push_back(fmt::format("{}: {}", mFrame, call)); }

    std::vector<std::string> mCalls;
    int mFrame = 0;
    std::string mFill;
    bool mWinOpen = false;
    bool mWon = false;
    bool mFailOpen = false;
    int mShots = 0;
    bool mAccountRead = false;
    std::map<std::string, std::string> mAccount;
};

TEST_F(LevelCallsTest, WinningTheFirstLevelCallsWhatItAlwaysCalledInTheSameFrames) {
    Start("calls", false);
    GameLinks::SetTrackListener([this](const std::string& event, const std::string& addition) { Add("track " + event + " " + addition); });
    Note();
    Shoot();
    mFrame += 5;
    Watch(cFrameCap, [] { return MainUI::mInstance->mWinPanel->mNextBtn->activeSelf(); });
    Tap(CentreOf(*MainUI::mInstance->mWinPanel->mNextBtn));
    mFrame += 5;
    Note();
    Watch(cFrameCap, [this] { return mFrame > 0 && !mWon && !mWinOpen; });
    Watch(20, [] { return false; });

    const std::vector<std::string> expected = {
        "0: fill 0.0000", "6: shots 1", "120: fill 1.0000", "120: victory screen opens", "120: won",
        "120: account Money=50", "120: account Stars=3000000000000000", "120: account VictoryPaidLevel=1",
        "435: track tolv_ad_inter InType:null", "435: track Victory level:1,bulletcount:9800", "440: fill 0.0000",
        "440: victory screen closes", "440: account Level=2", "441: shots -1", "442: shots 0", "444: won cleared",
    };
    EXPECT_EQ(mCalls, expected) << fmt::format("\"{}\",", fmt::join(mCalls, "\",\n\""));
}

TEST_F(LevelCallsTest, LosingTheFourthLevelCallsWhatItAlwaysCalledInTheSameFrames) {
    Start("fail", false, "Level_04");
    GameLinks::SetTrackListener([this](const std::string& event, const std::string& addition) { Add("track " + event + " " + addition); });
    TouchManager& shots = *PlayerControl::mInstance->mTouchManager;
    shots.mSingleCount = 1;
    shots.mFourCount = shots.mPierceCount = shots.mLaserCount = 0;
    Note();
    Shoot(cGate);
    mFrame += 5;
    Watch(cFrameCap, [this] { return mFailOpen; });
    Watch(20, [] { return false; });

    const std::vector<std::string> expected = {
        "0: fill 0.0000", "0: track Fail level:1,complete:0.00", "6: shots 1", "6: failure screen opens",
    };
    EXPECT_EQ(mCalls, expected) << fmt::format("\"{}\",", fmt::join(mCalls, "\",\n\""));
}

} // namespace
