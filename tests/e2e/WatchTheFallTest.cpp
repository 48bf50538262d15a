// The end of a level in the whole game, played through the real input path: the screen opens
// in the frame the level is decided, but its card waits while the player watches the fall.
#include "data/Account.h"
#include "GameSession.h"
#include "data/DataItemJson.h"
#include "data/DataManager.h"
#include "data/SaveFile.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "flow/LevelReferee.h"
#include "flow/MainUI.h"
#include "shooting/ShotRecorder.h"
#include "structure/HitBox.h"
#include "ui/BattelPanel.h"
#include "ui/CardEntrance.h"
#include "ui/FailPanel.h"
#include "ui/WinPanel.h"

#include <filesystem>
#include <vector>

using namespace bf;

namespace {

class WatchTheFallTest : public test::GameSession {
protected:
    static WinPanel& Win() { return *MainUI::mInstance->mWinPanel; }
    static FailPanel& Fail() { return *MainUI::mInstance->mFailPanel; }
    static GameObject& Card(Behaviour& panel) {
        for (Transform* child : panel.transform().children())
            if (child->gameObject().name() == "Card")
                return child->gameObject();
        throw std::runtime_error("no card on " + panel.gameObject().name());
    }

    // The card takes room on the screen and the pointer finds it there.
    static bool CardInView(Behaviour& panel) {
        GameObject& card = Card(panel);
        if (!card.activeInHierarchy())
            return false;
        auto corners = card.GetComponent<RectTransform>()->GetWorldCorners();
        glm::vec2 size = glm::vec2(corners[2]) - glm::vec2(corners[0]);
        return size.x > 100.0f && size.y > 100.0f;
    }
    // Fastest loose block of the structure, in m/s.
    static float FastestBlock() {
        float fastest = 0.0f;
        for (HitBox* block : ModelContrller::mInstance->gameObject().GetComponentsInChildren<HitBox>())
            if (block->unlocked && block->mRigidbody && !block->mRigidbody->isKinematic())
                fastest = std::max(fastest, glm::length(block->mRigidbody->velocity()));
        return fastest;
    }
    // The account as saved, item by item ("key=value" lines; none saved yet: empty), but for
    // the items stamped with the wall clock when the account is made.
    static std::string SavedAccount() {
        const std::filesystem::path path = DataManager::SaveFolder() / "Account.dat";
        if (!std::filesystem::exists(path))
            return {};
        std::string text = SaveFile::Read(path);
        DataManager::mInstance->ArchiveDecryption(text);
        std::string items;
        const DataItemPtr account = DataItemJson::Parse(text);
        for (const DataItemPtr& item : account->mItemList)
            if (item->mKey != "ID" && item->mKey != "CreateTime" && item->mKey != "EnergyTime")
                items += item->mKey + "=" + item->mValue + "\n";
        return items;
    }
    // Only the given single balls left, nothing else.
    static void LastShots(int single) {
        TouchManager& shots = *PlayerControl::mInstance->mTouchManager;
        shots.mSingleCount = single;
        shots.mFourCount = shots.mPierceCount = shots.mLaserCount = 0;
    }
};

TEST_F(WatchTheFallTest, TheWinningBlowPlaysSlowlyAndTheCardComesOnceTheFallIsOver) {
    Start("win", false);
    Shoot();
    const int frames = RunUntil([] { return Win().gameObject().activeSelf(); });
    ASSERT_TRUE(Win().gameObject().activeSelf()) << "no victory";
    ASSERT_LT(frames, 200);
    const double opening = mSession->engine().clock().fixedPhase();
    EXPECT_TRUE(LevelReferee::Current().Won()) << "won in the frame the bar filled";
    EXPECT_FLOAT_EQ(Time::timeScale(), CardEntrance::cSlowScale) << "the final blow in slow motion";
    EXPECT_FALSE(Win().cardShown());

    // Half a second of frames later the blocks still fly, slowly, and nothing hides them.
    Frames(30);
    EXPECT_GT(FastestBlock(), 1.0f) << "the fall is under way";
    EXPECT_FALSE(CardInView(Win()));
    EXPECT_FALSE(Win().cardShown());
    Frames(40); // past the second of slow motion
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(CardInView(Win()));

    // The card comes within 2.5 s of game time (plus the frames that keep the steps in phase),
    // on a frame that falls between two physics steps where the opening frame fell.
    const float since = Time::time();
    RunUntil([] { return !Win().cardWaiting(); });
    EXPECT_NEAR(mSession->engine().clock().fixedPhase(), opening, 1e-6) << "the steps after the card would drift";
    RunUntil([] { return Win().cardShown(); });
    EXPECT_TRUE(Win().cardShown());
    EXPECT_LE(Time::time() - since, CardEntrance::cMaxWaitSeconds + 0.6f);
    EXPECT_TRUE(CardInView(Win()));
    EXPECT_FALSE(MainUI::mInstance->mBattelPanel->mReplayButton->activeInHierarchy()) << "the HUD's replay shows beside the card's";
    RunUntil([] { return Win().mNextBtn->activeSelf(); });
    EXPECT_TRUE(Win().mNextBtn->activeInHierarchy()) << "the chest bar fills once the card is in view";
}

TEST_F(WatchTheFallTest, ATapSkipsTheWaitAndPressesNothingElse) {
    Start("tap", false);
    Shoot();
    RunUntil([] { return Win().gameObject().activeSelf(); });
    Frames(10);
    ASSERT_FALSE(Win().cardShown());
    const int shots = Shots();
    // Where the next button will be: the tap that brings the card presses nothing on it.
    Tap(CentreOf(*Win().mNextBtn));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the slow motion ends with the wait";
    Frames(static_cast<int>(CardEntrance::cEnterSeconds * 60.0f) + 2);
    EXPECT_TRUE(Win().cardShown());
    EXPECT_TRUE(CardInView(Win()));
    EXPECT_EQ(Shots(), shots) << "the tap fired";
    EXPECT_TRUE(Win().gameObject().activeSelf());
    EXPECT_EQ(Account::Int("Account.Level"), 1) << "the tap went on to the next level";
}

// The same scripted level played with the wait and without it: the saved account is the same
// at every frame, from the start until well after the victory.
TEST_F(WatchTheFallTest, TheSavedAccountIsTheSameAtEveryFrameWithOrWithoutTheWait) {
    auto play = [&](const std::string& name, bool wait) {
        CardEntrance::sEnabled = wait;
        Start(name, false);
        std::vector<std::string> saved;
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                Frames(1);
                saved.push_back(SavedAccount());
            }
        };
        frames(5);
        ScriptedInput::Queue(ScriptedEvent::Down(glm::vec2(Camera::main()->WorldToScreenPoint(glm::vec3(0.0f, 2.0f, 20.0f)))));
        frames(3);
        ScriptedInput::Queue(ScriptedEvent::Up(glm::vec2(Camera::main()->WorldToScreenPoint(glm::vec3(0.0f, 2.0f, 20.0f)))));
        frames(400);
        EXPECT_TRUE(Win().gameObject().activeSelf());
        EXPECT_EQ(Win().cardShown(), true) << "by now the card is in either way";
        mSession.reset();
        return saved;
    };
    const std::vector<std::string> waited = play("waited", true);
    const std::vector<std::string> shown = play("shown", false);
    ASSERT_EQ(waited.size(), shown.size());
    size_t changes = 0;
    for (size_t frame = 0; frame < waited.size(); ++frame) {
        ASSERT_EQ(waited[frame], shown[frame]) << "the saved account differs at frame " << frame;
        if (frame > 0 && shown[frame] != shown[frame - 1])
            ++changes;
    }
    EXPECT_NE(shown.back().find("Money="), std::string::npos);
    EXPECT_GE(changes, 1u) << "the victory saved nothing: the comparison shows nothing";
}

TEST_F(WatchTheFallTest, TheFailureCardWaitsForTheLastShotToPlayOut) {
    Start("fail", false, "Level_04");
    LastShots(1);
    Shoot(cGatePost);
    ASSERT_TRUE(Fail().gameObject().activeSelf()) << "the loss is told at the release";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "a loss plays at its own pace";
    EXPECT_GT(ShotRecorder::mInstance->ProjectilesInFlight(), 0);
    EXPECT_FALSE(CardInView(Fail())) << "the card covers the last shot";
    RunUntil([] { return ShotRecorder::mInstance->ProjectilesInFlight() == 0; });
    Frames(2);
    EXPECT_FALSE(Fail().cardShown()) << "not while the gate falls";
    EXPECT_GT(FastestBlock(), 0.5f);
    RunUntil([] { return Fail().cardShown(); });
    EXPECT_TRUE(CardInView(Fail()));
    EXPECT_FALSE(Win().gameObject().activeSelf());
}

} // namespace
