#include "ScreensFixture.h"

#include "data/StarRecord.h"
#include "services/EventLines.h"
#include "ui/FailPanel.h"
#include "engine/input/ScriptedInput.h"
#include "shooting/PlayerControl.h"
#include "shooting/TouchManager.h"
#include "structure/StructureBuilder.h"
#include "ui/LevelMap.h"
#include "ui/LevelMapCell.h"

#include <nlohmann/json.hpp>
#include <algorithm>

using namespace bf;

namespace {

// The level map of the real main UI, opened and played through taps on the screen.
class LevelMapTest : public test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        UseGameScenes();
        SceneManager::LoadSceneNow("StartUp");
        UntilLevel("Level_01");
    }
    void TearDown() override {
        ScriptedInput::Clear();
        ScreensFixture::TearDown();
    }

    void UntilLevel(const std::string& name) {
        for (int frame = 0; frame < 240; ++frame) {
            mEngine->Frame();
            if (MainUI::mInstance != nullptr && MainUI::mInstance->mCurrentStageName == name && LoadingUI::mInstance != nullptr &&
                !LoadingUI::mInstance->gameObject().activeSelf() && PlayerControl::mInstance != nullptr)
                return;
        }
        FAIL() << "level " << name << " did not load";
    }
    // The account of a player who has reached `level` with these best stars, now playing it.
    void Reach(int level, const std::string& stars) {
        Account::Store("Account.Stars", stars);
        Account::Store("Account.VictoryPaidLevel", std::to_string(level - 1));
        Account::Store("Account.RateGame", "1"); // no rating prompt over the victory screens
        Account::Save("Account.Level", level);
        MainUI::mInstance->Restart();
        UntilLevel(LevelName(LevelMap::CellOf(level)));
    }

    static GameObject& Object(const std::string& path) {
        GameObject* found = GameObject::Find(path);
        if (found == nullptr)
            throw std::runtime_error("no active object " + path);
        return *found;
    }
    void TapAt(glm::vec2 point) {
        ScriptedInput::Queue(ScriptedEvent::Down(point));
        mEngine->Frame();
        ScriptedInput::Queue(ScriptedEvent::Up(point));
        mEngine->Frame();
    }
    void Tap(const std::string& path) {
        auto corners = Object(path).GetComponent<RectTransform>()->GetWorldCorners();
        TapAt((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
    }
    void Key(bf::Key key) {
        ScriptedInput::Queue(ScriptedEvent::KeyTap(key));
        mEngine->Frame();
    }
    LevelMap& OpenMap() {
        Tap("MainUI/BattelPanel/LevelsButton");
        GameObject* map = GameObject::Find(cMap);
        if (map == nullptr)
            throw std::runtime_error("the levels button did not open the map");
        return *map->GetComponent<LevelMap>();
    }
    void TapCell(int cell) { Tap(fmt::format("{}/Map/Level_{:02d}", cMap, cell)); }
    // Wins the loaded level the way the HUD does, with `shots` fired.
    void Win(int shots) {
        ShotsFired(shots);
        ModelContrller::mInstance->UnlockInAll();
        WinPanel& win = *MainUI::mInstance->mWinPanel;
        for (int i = 0; i < 600 && !(win.cardShown() && (win.mNextBtn->activeSelf() || win.mGetChestPlane->activeSelf())); ++i)
            mEngine->Frame();
    }
    static int Par() { return ModelContrller::mInstance->GetComponent<StructureBuilder>()->mLevel.par; }
    static long BackKeyLines() {
        auto lines = Log::History();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("back key") != std::string::npos; });
    }

    static constexpr const char* cMap = "MainUI/LevelMap";
};

TEST_F(LevelMapTest, ShowsTheBestStarsOfEveryLevelReachedAndLocksTheRest) {
    Reach(6, "3210200000000000");
    LevelMap& map = OpenMap();
    ASSERT_EQ(map.mCells.size(), 16u);
    struct Case {
        int cell;
        LevelMapCell::State state;
        int stars;
    };
    using S = LevelMapCell::State;
    for (Case c : {Case{1, S::Reached, 3}, Case{2, S::Reached, 2}, Case{3, S::Reached, 1}, Case{4, S::Reached, 0}, Case{5, S::Reached, 2},
                   Case{6, S::Current, 0}, Case{7, S::Locked, 0}, Case{16, S::Locked, 0}}) {
        LevelMapCell& cell = *map.mCells[static_cast<size_t>(c.cell - 1)];
        EXPECT_EQ(cell.mState, c.state) << "level " << c.cell;
        EXPECT_EQ(cell.mLockIcon->activeInHierarchy(), c.state == S::Locked) << "level " << c.cell;
        EXPECT_EQ(cell.mNumberText->gameObject().activeInHierarchy(), c.state != S::Locked) << "level " << c.cell;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cell.mStarImages[static_cast<size_t>(i)]->color, i < c.stars ? cell.mStarLitColor : cell.mStarDimColor)
                << "level " << c.cell << " star " << i;
    }
    EXPECT_EQ(map.mStarTotalText->text(), "8 / 48");
    EXPECT_EQ(map.mPaths[4]->color, map.mPathLitColor) << "the path runs up to the saved level";
    EXPECT_EQ(map.mPaths[5]->color, map.mPathDimColor);
}

TEST_F(LevelMapTest, OnceTheCycleHasComeRoundEveryLevelIsOpenAndTheFurthestPlaysOnItsScene) {
    Reach(20, "3333000000000000");
    LevelMap& map = OpenMap();
    LevelMapCell& current = *map.mCells[3];
    EXPECT_EQ(current.mState, LevelMapCell::State::Current);
    EXPECT_EQ(current.mNumberText->text(), "20");
    EXPECT_EQ(current.mStars, 3) << "the stars are those of its scene";
    EXPECT_TRUE(std::none_of(map.mCells.begin(), map.mCells.end(), [](const Ref<LevelMapCell>& c) { return c->mState == LevelMapCell::State::Locked; }));
    TapCell(4);
    UntilLevel("Level_04");
    EXPECT_EQ(MainUI::mInstance->mReplayLevel, 0) << "the furthest level is played as usual";
    EXPECT_EQ(MainUI::mInstance->mBattelPanel->mLevelText->text(), "20");
}

TEST_F(LevelMapTest, ALockedLevelOnlyTellsWhyAndTheHintGoesOnTheGameClock) {
    Reach(3, StarRecord::Empty());
    LevelMap& map = OpenMap();
    TapCell(9);
    EXPECT_TRUE(map.gameObject().activeSelf()) << "the map stays open";
    EXPECT_EQ(MainUI::mInstance->mCurrentStageName, "Level_03");
    EXPECT_EQ(MainUI::mInstance->mReplayLevel, 0);
    EXPECT_EQ(map.mHintText->text(), "Level 9 is locked. Play on from level 3!");
    Frames(static_cast<int>(LevelMap::cHintSeconds * 60.0f) + 2);
    EXPECT_EQ(map.mHintText->text(), map.mIdleHint);
}

TEST_F(LevelMapTest, AReplayKeepsTheSavedLevelPaysNoCoinsAndGoesOnToTheFurthestLevel) {
    // Saved level 8: its victory opens the chest, so a replay that took the saved level's
    // place would open it too.
    Reach(8, "1000000000000000");
    Account::Save("Account.Money", 250);
    const std::string pierce = Account::Text("Account.mPierceCount");
    OpenMap();
    TapCell(7);
    EXPECT_FALSE(GameObject::Find(cMap)) << "the map closes on a tap of a level reached";
    UntilLevel("Level_07");
    MainUI& ui = *MainUI::mInstance;
    EXPECT_EQ(ui.mReplayLevel, 7);
    EXPECT_EQ(ui.mBattelPanel->mLevelText->text(), "7");
    EXPECT_EQ(ui.mBattelPanel->mNextLevelText->text(), "8");

    // The replay raises its best stars only: no coins, no chest, the saved level as it was.
    Win(Par());
    WinPanel& win = *ui.mWinPanel;
    EXPECT_TRUE(win.mNextBtn->activeSelf());
    EXPECT_FALSE(win.mGetChestPlane->activeSelf());
    EXPECT_EQ(Account::Int("Account.Money"), 250);
    EXPECT_EQ(Account::Text("Account.mPierceCount"), pierce);
    EXPECT_EQ(Account::Int("Account.Level"), 8);
    EXPECT_EQ(Account::Text("Account.Stars"), "1000003000000000");

    // NEXT goes to the following level, here the furthest one: ordinary play again.
    Tap("MainUI/WinPanel/Card/Next");
    UntilLevel("Level_08");
    EXPECT_EQ(ui.mReplayLevel, 0);
    EXPECT_EQ(Account::Int("Account.Level"), 8);
    EXPECT_EQ(ui.mBattelPanel->mLevelText->text(), "8");
    Win(Par() + 9);
    EXPECT_EQ(Account::Int("Account.Money"), 250 + win.mRewardCoins) << "the furthest level still pays";
    EXPECT_TRUE(win.mGetChestPlane->activeSelf()) << "and fills the chest";
}

// Every event of a replayed level names the level played, as "Victory" does: a loss and the
// rescue video on level 7 of a player who has reached 8 report 7.
TEST_F(LevelMapTest, TheEventsOfAReplayedLevelNameTheLevelPlayed) {
    Reach(8, StarRecord::Empty());
    OpenMap();
    TapCell(7);
    UntilLevel("Level_07");
    FailPanel& fail = *MainUI::mInstance->mFailPanel;
    fail.ShowPanel();
    fail.ClickAdsBtn_Aircaft();
    fail.VideoAddBulletSuccess_Skip();
    std::vector<std::string> levels;
    for (const auto& event : EventLines::Read("attribution")) {
        std::string name = event["name"];
        if (name == "Fail" || name.starts_with("VideoAd"))
            levels.push_back(name + " " + event["params"].dump());
    }
    ASSERT_EQ(levels.size(), 3u) << testing::PrintToString(levels);
    for (const std::string& line : levels) {
        EXPECT_NE(line.find("\"level\":\"7\""), std::string::npos) << line;
    }
}

TEST_F(LevelMapTest, AReplayGoesOnThroughTheFollowingLevelsUpToTheFurthest) {
    Reach(4, StarRecord::Empty());
    OpenMap();
    TapCell(2);
    UntilLevel("Level_02");
    Win(Par());
    Tap("MainUI/WinPanel/Card/Next");
    UntilLevel("Level_03");
    EXPECT_EQ(MainUI::mInstance->mReplayLevel, 3);
    EXPECT_EQ(Account::Int("Account.Level"), 4);
    EXPECT_EQ(Account::Text("Account.Stars"), "0300000000000000");
}

TEST_F(LevelMapTest, BackAndTheBackKeyLeaveTheMapForTheBattleWithoutMinimising) {
    Reach(4, StarRecord::Empty());
    OpenMap();
    Tap(std::string(cMap) + "/Back");
    EXPECT_FALSE(GameObject::Find(cMap));
    EXPECT_TRUE(Object("MainUI/BattelPanel").activeInHierarchy());

    OpenMap();
    long before = BackKeyLines();
    Key(Key::Escape);
    EXPECT_FALSE(GameObject::Find(cMap)) << "Escape (Android back) closes the map";
    EXPECT_EQ(BackKeyLines(), before) << "and does not move the game to the back as well";
    EXPECT_EQ(MainUI::mInstance->mCurrentStageName, "Level_04");
    EXPECT_EQ(MainUI::mInstance->mReplayLevel, 0);

    Key(Key::Escape);
    EXPECT_EQ(BackKeyLines(), before + 1) << "on the battle screen the back key is the game's again";
}

} // namespace
