// The whole game in process, as the command line starts it: StartUp, LoadGame, MainUI and the
// levels, rendered offscreen and played by the bot through the real input path.
#include "GameSession.h"
#include "TestSandbox.h"
#include "app/App.h"
#include "app/Autoplay.h"
#include "data/AccountConfig.h"
#include "data/DataManager.h"
#include "engine/platform/DataFolder.h"
#include "ui/WinPanel.h"
#include "data/SaveTool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/LevelReferee.h"
#include "flow/MainUI.h"
#include "ui/BattelPanel.h"
#include "shooting/PlayerControl.h"
#include "shooting/TouchManager.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

using namespace bf;

namespace {

constexpr int cFrameCap = 2500;

std::filesystem::path FreshDataFolder(const std::string& name) {
    return test::TestSandbox::Current().dataFolder() / name;
}

app::Options GameOptions(const std::filesystem::path& data, bool offscreen, int levels) {
    app::Options options;
    options.dataDir = data.string();
    options.contentDir = BF_SOURCE_DIR;
    options.offscreen = offscreen;
    options.headless = !offscreen;
    options.autoplayLevels = levels;
    test::DrawCheaply(options);
    return options;
}

bool ActiveObject(const std::string& path) {
    GameObject* object = GameObject::Find(path);
    return object != nullptr && object->activeInHierarchy();
}

// The element's rectangle in screen pixels (bottom left, top right); empty when not found.
std::pair<glm::vec2, glm::vec2> RectOf(const std::string& path) {
    GameObject* object = GameObject::Find(path);
    if (object == nullptr || object->GetComponent<RectTransform>() == nullptr)
        return {glm::vec2(-1), glm::vec2(-1)};
    auto corners = object->GetComponent<RectTransform>()->GetWorldCorners();
    return {glm::vec2(corners[0]), glm::vec2(corners[2])};
}

// True when the interface draws each element: over a grid of points inside its rectangle,
// most differ between the frame with the interface and the same frame without it.
void ExpectDrawn(const std::vector<std::string>& paths, const std::string& screen) {
    Renderer* renderer = Renderer::Current();
    ASSERT_NE(renderer, nullptr);
    PixelImage withUi = renderer->RenderToPixels();
    PixelImage sceneOnly = renderer->RenderToPixels({0, 0}, Camera::main());
    ASSERT_GT(withUi.width, 0);
    withUi.WritePng(std::filesystem::temp_directory_path() / ("bf-e2e-" + screen + ".png"));
    for (const std::string& path : paths) {
        auto [low, high] = RectOf(path);
        ASSERT_GE(low.x, 0) << path << " not found on the " << screen << " screen";
        int differing = 0, samples = 0;
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 3; ++j) {
                glm::vec2 p = low + (high - low) * glm::vec2(i / 6.0f, j / 4.0f);
                int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
                if (x < 0 || y < 0 || x >= withUi.width || y >= withUi.height)
                    continue;
                glm::ivec4 a(withUi.At(x, y)), b(sceneOnly.At(x, y));
                differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30 ? 1 : 0;
                ++samples;
            }
        EXPECT_GE(samples, 10) << path << " lies off the " << screen << " screen";
        EXPECT_GE(differing * 2, samples) << path << " is not drawn on the " << screen << " screen";
    }
}

// Runs frames until `done` holds (or the cap), calling `each` after every frame.
int RunUntil(Engine& engine, const std::function<bool()>& done, const std::function<void()>& each = {}) {
    int frames = 0;
    // A logged error (a scene that fails to load, an exception) ends the wait at once.
    while (!done() && frames < cFrameCap && !engine.quitRequested() && Log::ErrorCount() == 0) {
        engine.Frame();
        if (each)
            each();
        ++frames;
    }
    return frames;
}

std::string SavedLevel(const std::filesystem::path& data) {
    std::ostringstream out, err;
    int code = RunSaveTool({"show", (data / "Save" / "Account.dat").string()}, out, err);
    EXPECT_EQ(code, 0) << err.str();
    nlohmann::json account = nlohmann::json::parse(out.str());
    for (const auto& item : account["mItemList"])
        if (item["mKey"] == "Level")
            return item["mValue"];
    return "";
}

} // namespace

TEST(EndToEnd, WinningTheFirstLevelMovesOnAndTheProgressIsKept) {
    auto data = FreshDataFolder("win");
    Log::SetEcho(false);
    Log::ClearHistory();
    {
        app::Session session(GameOptions(data, true, 1));
        test::DrawWithoutShadows();
        session.Start();
        bool battleChecked = false;
        bool victoryChecked = false;
        RunUntil(session.engine(), [&] { return session.bot()->finished(); }, [&] {
            if (!battleChecked && PlayerControl::mInstance != nullptr && ActiveObject("MainUI/HomePanel/Single") &&
                ActiveObject("MainUI/BattelPanel")) {
                battleChecked = true;
                ExpectDrawn({"MainUI/HomePanel/Single", "MainUI/HomePanel/Four", "MainUI/BattelPanel/RestartButton"}, "battle");
                EXPECT_TRUE(MainUI::mInstance->mBattelPanel->mPass_per);
            }
            if (!victoryChecked && ActiveObject("MainUI/WinPanel/Card/Next")) {
                victoryChecked = true;
                ExpectDrawn({"MainUI/WinPanel/Card/Next"}, "victory");
            }
        });
        EXPECT_TRUE(battleChecked);
        EXPECT_TRUE(victoryChecked);
        ASSERT_TRUE(session.bot()->finished());
        EXPECT_FALSE(session.bot()->failed());
        EXPECT_TRUE(Log::Contains("level_name: Level_01"));
        EXPECT_TRUE(Log::Contains("level_name: Level_02"));
    }
    EXPECT_EQ(SavedLevel(data), "2");

    std::ifstream events(data / "events" / "attribution.jsonl");
    std::string line;
    bool victory = false;
    while (std::getline(events, line)) {
        nlohmann::json event = nlohmann::json::parse(line);
        victory = victory || (event["name"] == "Victory" && event["params"].value("level", "") == "1");
    }
    EXPECT_TRUE(victory) << "no Victory event with level:1 in events/attribution.jsonl";

    // A second run on the same data starts where the player left off.
    Log::ClearHistory();
    {
        app::Session again(GameOptions(data, false, 0));
        again.Start();
        RunUntil(again.engine(), [] { return PlayerControl::mInstance != nullptr; });
        EXPECT_TRUE(Log::Contains("level_name: Level_02"));
        EXPECT_FALSE(Log::Contains("level_name: Level_01"));
    }
    Log::SetEcho(true);
    std::filesystem::remove_all(data);
}

TEST(EndToEnd, TheVictoryScreenOfAChestLevelIsWrittenToo) {
    auto data = FreshDataFolder("chest");
    Log::SetEcho(false);
    Log::ClearHistory();
    {
        // Level 4 fills the chest: its victory screen offers the chest, not the next button.
        DataFolder::Override(data);
        DataManager writer;
        writer.mSyncSaves = false;
        DataItemPtr account = AccountConfig::BuildDefaultAccount();
        writer.AddDataItem(account, writer.mData);
        writer.AddData("Account.Level", "4", "");
        ASSERT_EQ(writer.SaveDataItem("Account", "Account.dat"), DataManager::SaveOutcome::Saved);
    }
    auto shot = data / "victory.png";
    app::Options options = GameOptions(data, true, 1);
    options.victoryScreenshot = shot.string();
    app::Session session(options);
    test::DrawWithoutShadows();
    session.Start();
    bool shown = false;
    RunUntil(session.engine(), [&] { return std::filesystem::exists(shot); }, [&] {
        // Skip the play: the structure falls at once, as a winning shot would make it.
        if (!shown && PlayerControl::mInstance != nullptr && MainUI::mInstance != nullptr && MainUI::mInstance->mWinPanel) {
            shown = true;
            LevelReferee::Current().Win();
            MainUI::mInstance->mWinPanel->ShowPanel();
        }
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ActiveObject("MainUI/WinPanel/Card/ChestPlane/Claim"));
    EXPECT_FALSE(ActiveObject("MainUI/WinPanel/Card/Next"));
    EXPECT_TRUE(std::filesystem::exists(shot));
    Log::SetEcho(true);
    std::filesystem::remove_all(data);
}

TEST(EndToEnd, RunningOutOfShotsShowsTheFailureScreenWithItsButtons) {
    auto data = FreshDataFolder("fail");
    Log::SetEcho(false);
    Log::ClearHistory();
    {
        app::Session session(GameOptions(data, true, 0));
        test::DrawWithoutShadows();
        session.Start();
        RunUntil(session.engine(), [] { return PlayerControl::mInstance != nullptr && ActiveObject("MainUI/HomePanel/Single"); });
        ASSERT_NE(PlayerControl::mInstance, nullptr);
        for (int i = 0; i < 10; ++i) // past the shot controller's Start, which fills the counts
            session.engine().Frame();
        TouchManager& shots = *PlayerControl::mInstance->mTouchManager;
        shots.mSingleCount = shots.mFourCount = shots.mPierceCount = shots.mLaserCount = 0;
        // One release with nothing left to fire, below the middle of the screen: the level is lost.
        const glm::vec2 release(test::cOffscreenWindow[0] * 0.5f, test::cOffscreenWindow[1] * 0.58f);
        ScriptedInput::Queue(ScriptedEvent::Down(release));
        session.engine().Frame();
        ScriptedInput::Queue(ScriptedEvent::Up(release));
        RunUntil(session.engine(), [] { return ActiveObject("MainUI/FailPanel/Card/RetryButton"); });
        ASSERT_TRUE(ActiveObject("MainUI/FailPanel"));
        for (int i = 0; i < 30; ++i) // let the panel's entrance settle
            session.engine().Frame();
        ExpectDrawn({"MainUI/FailPanel/Card/SkipButton", "MainUI/FailPanel/Card/RetryButton"}, "failure");

        // The bot takes the rescue video of the house-ad network, watches it and moves on.
        app::Autoplay& bot = app::Autoplay::Create(1);
        RunUntil(session.engine(), [&] { return bot.finished(); });
        ASSERT_TRUE(bot.finished());
        EXPECT_FALSE(bot.failed());
        EXPECT_TRUE(Log::Contains("level_name: Level_02"));
    }
    EXPECT_EQ(SavedLevel(data), "2");
    {
        std::ifstream events(data / "events" / "attribution.jsonl");
        std::vector<std::string> names;
        for (std::string line; std::getline(events, line);) {
            std::string name = nlohmann::json::parse(line)["name"];
            while (!name.empty() && name.back() == ' ') // some event names end in a blank, as sent
                name.pop_back();
            names.push_back(name);
        }
        auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
        EXPECT_LT(at("Fail"), at("VideoAdClick"));
        EXPECT_LT(at("VideoAdClick"), at("tolv_ad_reward"));
        EXPECT_LT(at("tolv_ad_reward"), at("VideoAdClose"));
        EXPECT_LT(at("VideoAdClose"), static_cast<long>(names.size()));
    }
    Log::SetEcho(true);
    std::filesystem::remove_all(data);
}
