// The fort editor through the real input path: taps and drags on the screen build a fort,
// refused placements say why, the bot wins it before the player plays, and SHARE gives its code.
#include "GameSession.h"

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AtomicFile.h"
#include "data/Account.h"
#include "data/DailyStars.h"
#include "shooting/FortTrialBot.h"
#include "structure/DailyFort.h"
#include "structure/FortCode.h"
#include "structure/FortPlay.h"
#include "structure/SavedForts.h"
#include "ui/FortEditor.h"
#include "flow/MainUI.h"
#include "ui/WinPanel.h"

#include <fmt/format.h>

#include <filesystem>

namespace bf::test {
namespace {

class FortEditorTest : public GameSession {
protected:
    static constexpr const char* cEditor = "MainUI/FortEditor";

    GameObject& Object(const std::string& path) {
        GameObject* found = GameObject::Find(path);
        if (found == nullptr || !found->activeInHierarchy())
            throw std::runtime_error("no active object " + path);
        return *found;
    }
    void TapObject(const std::string& path) { Tap(CentreOf(Object(path))); }
    FortEditor& OpenEditor() {
        TapObject("MainUI/BattelPanel/LevelsButton");
        TapObject("MainUI/LevelMap/Forts/MakeFort");
        Object(cEditor);
        return *FortEditor::mInstance;
    }
    // A finger pressed on one cell, drawn over the grid to another and lifted.
    void Drag(glm::ivec2 from, glm::ivec2 to) {
        const FortEditor& editor = *FortEditor::mInstance;
        ScriptedInput::Queue(ScriptedEvent::Down(editor.CellCentre(from)));
        Frames(2);
        for (int step = 1; step <= 4; ++step) {
            ScriptedInput::Queue(ScriptedEvent::Move(glm::mix(editor.CellCentre(from), editor.CellCentre(to), step / 4.0f)));
            Frames(1);
        }
        ScriptedInput::Queue(ScriptedEvent::Up(editor.CellCentre(to)));
        Frames(2);
    }
    void Choose(const std::string& button) { TapObject(fmt::format("{}/Controls/{}", cEditor, button)); }
};

TEST_F(FortEditorTest, TapsBuildAFortTheBotWinsAndSharePrintsItsCode) {
    Start("editor", false);
    FortEditor& editor = OpenEditor();

    Choose("Height_4");
    Choose("Piece_Wall");
    Drag({3, 1}, {10, 1});
    Choose("Piece_Platform");
    Drag({4, 7}, {9, 10});
    Choose("Height_6");
    Choose("Piece_Tower");
    Drag({5, 7}, {8, 10});
    Choose("Material_wood");
    ASSERT_EQ(editor.mDraft.pieces.size(), 3u) << editor.message();
    EXPECT_EQ(editor.mDraft.pieces[2].base, 1) << "the tower stands on the platform";
    EXPECT_EQ(editor.mDraft.material, "wood");

    // Refused, with the reason on screen, and nothing placed.
    Drag({2, 0}, {5, 3});
    EXPECT_NE(editor.message().find("overlap Wall 1"), std::string::npos) << editor.message();
    Choose("Piece_Wall");
    Drag({7, 8}, {11, 8});
    EXPECT_NE(editor.message().find("Half on a platform"), std::string::npos) << editor.message();
    EXPECT_EQ(editor.mDraft.pieces.size(), 3u);
    // Sharing waits for the bot.
    Choose("Share");
    EXPECT_NE(editor.message().find("TEST it first"), std::string::npos) << editor.message();

    // The bot plays it first and wins; its shots set the par, and the fort is saved.
    Choose("Test");
    int frames = 0;
    while (FortPlay::tag().empty() && frames < 20000 && Log::ErrorCount() == 0) {
        Frames(1);
        ++frames;
    }
    ASSERT_FALSE(FortPlay::tag().empty()) << "the bot did not win the fort: " << editor.message();
    EXPECT_EQ(FortPlay::kind(), FortPlay::Kind::Test);
    std::vector<SavedForts::Entry> saved = SavedForts::Load();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].level["par"].get<int>(), editor.mDraft.par);
    EXPECT_GE(editor.mDraft.par, 1);
    RunUntil([] { return ModelContrller::mInstance != nullptr && LevelReferee::Current().Shots() == 0 && !LevelReferee::Current().Won() &&
                         LoadingUI::mInstance != nullptr && !LoadingUI::mInstance->gameObject().activeSelf(); });
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Fort") << "then the player plays it";
    EXPECT_EQ(LevelReferee::Current().Par(), editor.mDraft.par);

    // The player wins it too (the trial bot's hands again); NEXT leads back to the editor.
    FortTrialBot::Create("Fort", [](bool, int) {});
    RunUntil([] {
        const GameObject* next = GameObject::Find("MainUI/WinPanel/Card/Next");
        return MainUI::mInstance->mWinPanel->cardShown() && next != nullptr && next->activeInHierarchy();
    });
    Frames(30); // the card settles in
    EXPECT_EQ(Account::Int("Account.Level"), 1) << "a fort leaves the saved level alone";
    TapObject("MainUI/WinPanel/Card/Next");
    EXPECT_TRUE(Object(cEditor).activeSelf());
    EXPECT_EQ(FortPlay::kind(), FortPlay::Kind::None);
    EXPECT_NE(editor.message().find(fmt::format("Tested: par {}", editor.mDraft.par)), std::string::npos) << editor.message();

    // SHARE, once the battle behind the editor is back: the code of the fort that was tested.
    RunUntil([] { return LoadingUI::mInstance != nullptr && !LoadingUI::mInstance->gameObject().activeSelf(); });
    Choose("Share");
    const std::string code = FortCode::Encode(saved[0].level);
    const std::string written = AtomicFile::Read(std::filesystem::path(mDataDir) / "fort-code.txt", 1 << 16);
    EXPECT_EQ(written, "fort code: " + code + "\n");
    EXPECT_EQ(FortCode::Decode(code), LevelDescription::Parse(editor.mDraft.Describe()));
    Choose("Back");
    EXPECT_EQ(FortPlay::kind(), FortPlay::Kind::None) << "back to the level cycle";

    // The saved fort is on the level map and plays from there.
    RunUntil([] { return LoadingUI::mInstance != nullptr && !LoadingUI::mInstance->gameObject().activeSelf(); });
    TapObject("MainUI/BattelPanel/LevelsButton");
    const std::string tile = GameObject::Find("MainUI/LevelMap/Forts/Fort_1/Caption")->GetComponent<Text>()->text();
    EXPECT_EQ(tile, fmt::format("FORT 1\npar {}", editor.mDraft.par));
    EXPECT_EQ(GameObject::Find("MainUI/LevelMap/Forts/MoreForts"), nullptr) << "one page only";
    EXPECT_EQ(GameObject::Find("MainUI/LevelMap/Forts/Fort_2"), nullptr) << "one fort saved, one shown";
    TapObject("MainUI/LevelMap/Forts/Fort_1");
    EXPECT_EQ(FortPlay::kind(), FortPlay::Kind::Saved);
    EXPECT_EQ(FortPlay::tag(), saved[0].file);
}

// The day's fort from the level map, won (by the trial bot, through the input path): its stars
// are kept for the day in the account and shown on the map after the next start.
TEST_F(FortEditorTest, TheDaysStarsAreKeptForItsDateAndShownAfterARestart) {
    Start("daily", false);
    const std::string today = DailyFort::Today();
    auto fort = std::make_shared<LevelDescription>(FortCode::Decode(FortCode::Encode(FortCode::DescriptionOfFile(std::string(BF_SOURCE_DIR) + "/scenes/Level_01.json"))));
    fort->KeepLayout();
    FortPlay::KeepDaily(today, fort);
    TapObject("MainUI/BattelPanel/LevelsButton");
    TapObject("MainUI/LevelMap/Forts/Daily");
    EXPECT_EQ(FortPlay::kind(), FortPlay::Kind::Daily);
    bool won = false;
    FortTrialBot::Create("Fort", [&won](bool w, int) { won = w; });
    RunUntil([] { return LevelReferee::Current().Won(); });
    ASSERT_TRUE(won || LevelReferee::Current().Won());
    const int stars = LevelReferee::Current().Stars();
    EXPECT_EQ(DailyStars::Best(Account::Text("Account.DailyStars"), today), stars);
    EXPECT_EQ(Account::Int("Account.Level"), 1) << "the day's fort leaves the saved level alone";

    mSession.reset();
    Start("daily", false);
    TapObject("MainUI/BattelPanel/LevelsButton");
    const std::string shown = GameObject::Find("MainUI/LevelMap/Forts/Daily/Caption")->GetComponent<Text>()->text();
    std::string lit;
    for (int i = 0; i < 3; ++i)
        lit += i < stars ? "\u2605" : "\u2606";
    EXPECT_EQ(shown, "DAILY\n" + lit);
}

} // namespace
} // namespace bf::test
