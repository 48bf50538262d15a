// The game as the command line sets it up, in process and headless.
#include "HeadlessOptions.h"
#include "TestSandbox.h"

#include "app/App.h"
#include "app/Autoplay.h"
#include "data/DataManager.h"
#include "data/SaveTool.h"
#include "data/StringManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "ui/SaveNotice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace bf;

namespace {

class SessionRun : public test::SandboxTest {
protected:
    void TearDown() override { Log::SetEchoLevel(Log::Level::Info); }
    static app::Options Headless(const std::string& sub) { return test::HeadlessOptions(sub); }
    // The account identifier a fresh install gets.
    std::string FirstAccountId(const app::Options& options) {
        app::Session session(options);
        session.Start();
        session.engine().Run(30);
        DataItemPtr id = DataManager::mInstance != nullptr ? DataManager::mInstance->getDataItemDeep("Account.ID") : nullptr;
        return id ? id->mValue.substr(14) : "<none>"; // the random part, after the time stamp
    }
};

TEST_F(SessionRun, EveryInstallDrawsItsOwnAccountIdUnlessASeedIsGiven) {
    std::string first = FirstAccountId(Headless("a"));
    std::string second = FirstAccountId(Headless("b"));
    ASSERT_NE(first, "<none>");
    EXPECT_NE(first, second);

    app::Options seeded = Headless("c");
    seeded.seed = 77;
    app::Options again = Headless("d");
    again.seed = 77;
    EXPECT_EQ(FirstAccountId(seeded), FirstAccountId(again));
}

TEST_F(SessionRun, TheLogFileHasAHeaderPerRunAndATimeOnEveryLine) {
    app::Options options = Headless("log");
    options.seed = 5;
    for (int run = 0; run < 2; ++run) {
        app::Session session(options);
        session.Start();
        session.engine().Run(3);
    }
    std::ifstream in(mFolder / "log" / "log.txt");
    std::string line;
    int headers = 0, lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        EXPECT_TRUE(line.size() > 24 && line[4] == '-' && line[10] == ' ' && line[13] == ':' && line[19] == '.') << line;
        headers += line.find("==== breakfort: scene StartUp, seed 5") != std::string::npos;
    }
    EXPECT_GT(lines, 4);
    EXPECT_EQ(headers, 2);
}

TEST_F(SessionRun, TheTerminalShowsWarningsAndErrorsUnlessVerbose) {
    struct Case {
        bool verbose;
        bool infoShown;
    };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        app::Options options = Headless(c.verbose ? "verbose" : "quiet");
        options.verbose = c.verbose;
        app::Session session(options);
        Log::SetEcho(true);
        ::testing::internal::CaptureStderr();
        Log::Info("an info line");
        Log::Warning("a warning line");
        std::string err = ::testing::internal::GetCapturedStderr();
        Log::SetEcho(false);
        EXPECT_EQ(err.find("an info line") != std::string::npos, c.infoShown) << err;
        EXPECT_NE(err.find("warning: a warning line"), std::string::npos) << err;
    }
}

TEST_F(SessionRun, ABotCutShortByTheFrameLimitSaysFailed) {
    app::Options options = Headless("cut");
    options.seed = 1;
    options.autoplayLevels = 3;
    options.frames = 200;
    app::Session session(options);
    session.Start();
    ::testing::internal::CaptureStdout();
    int code = session.Run();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 1);
    ASSERT_NE(session.bot(), nullptr);
    EXPECT_TRUE(session.bot()->failed());
    EXPECT_NE(out.find("FAILED (stopped by --frames 200"), std::string::npos) << out;
    EXPECT_EQ(out.find(", ok"), std::string::npos) << out;
}

TEST_F(SessionRun, ABotThatNeverSeesALevelGivesUpOnTheGameClock) {
    app::Options options = Headless("nolevel");
    options.seed = 1;
    options.scene = "ShootingTest"; // no structure: no level ever starts
    options.autoplayLevels = 1;
    options.frames = 60 * 30; // a stop in case the bot waits for ever
    app::Session session(options);
    session.Start();
    session.bot()->mLoadSeconds = 5.0f;
    ::testing::internal::CaptureStdout();
    int code = session.Run();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("FAILED (no level loaded within 5 s)"), std::string::npos) << out;
}

TEST_F(SessionRun, ALevelSceneIsPlayedWithTheWholeInterface) {
    app::Options options = Headless("level");
    options.seed = 3;
    options.scene = "Level_05";
    app::Session session(options);
    session.Start();
    session.engine().Run(240);
    EXPECT_NE(SceneManager::GetSceneByName("MainUI"), nullptr);
    EXPECT_NE(SceneManager::GetSceneByName("Level_05"), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName("Level_01"), nullptr); // the saved level is not loaded too
    ASSERT_NE(DataManager::mInstance, nullptr);
    EXPECT_EQ(DataManager::mInstance->getDataItemDeep("Account.Level")->mValue, "1");
}

TEST(SaveToolHelp, AnswersAndTheGameHelpNamesIt) {
    std::ostringstream out, err;
    EXPECT_EQ(RunSaveTool({"--help"}, out, err), 0);
    EXPECT_NE(out.str().find("save show FILE"), std::string::npos);
    EXPECT_NE(out.str().find("save pack JSON_FILE FILE"), std::string::npos);
    EXPECT_TRUE(err.str().empty());
    std::string command = std::string(BF_EXECUTABLE) + " --help 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string help;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        help.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_NE(help.find("save show FILE"), std::string::npos) << help;
    EXPECT_NE(help.find("--verbose"), std::string::npos) << help;
}

// A disk that refuses every save: the bot still wins two levels, the coins live on in memory,
// each refusal goes through the one notice, and nothing is paid twice.
TEST_F(SessionRun, AFullDiskRunWinsTwoLevelsAndPaysTheirCoinsOnce) {
    app::Options options = Headless("full");
    options.seed = 1;
    options.autoplayLevels = 2;
    // Folders (not empty) where the saves' temporary files go refuse every write, even root's.
    const std::filesystem::path saves = mFolder / "full" / "Save";
    for (const char* file : {"Account.dat.tmp", "Audio.dat.tmp"})
        std::filesystem::create_directories(saves / file / "in-the-way");
    app::Session session(options);
    session.Start();
    ASSERT_NE(session.bot(), nullptr);
    auto value = [](const std::string& path) {
        DataItemPtr item = DataManager::mInstance != nullptr ? DataManager::mInstance->getDataItemDeep(path) : nullptr;
        return item ? item->mValue : std::string("(missing)");
    };
    std::string money, pierce, laser;
    bool noticeSeen = false;
    ::testing::internal::CaptureStdout();
    for (int frame = 0; frame < 60 * 300 && !session.bot()->finished(); ++frame) {
        session.engine().Frame();
        if (money.empty() && value("Account.Money") != "(missing)") {
            money = value("Account.Money");
            pierce = value("Account.mPierceCount");
            laser = value("Account.mLaserCount");
        }
        noticeSeen = noticeSeen || (SaveNotice::mInstance != nullptr && SaveNotice::mInstance->showing());
    }
    std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(session.bot()->finished()) << out;
    EXPECT_EQ(session.bot()->levelsPlayed(), 2) << out;
    EXPECT_EQ(session.bot()->levelsWon(), 2) << out;
    ASSERT_FALSE(money.empty());
    EXPECT_EQ(value("Account.Money"), std::to_string(std::stoi(money) + 100));
    EXPECT_EQ(value("Account.Level"), "3");
    EXPECT_EQ(value("Account.mPierceCount"), pierce);
    EXPECT_EQ(value("Account.mLaserCount"), laser);
    EXPECT_FALSE(std::filesystem::exists(saves / "Account.dat")) << "the account lives in memory only";

    // Every refusal is one log line and raises the one small notice; nothing else complains.
    EXPECT_TRUE(noticeSeen);
    ASSERT_NE(SaveNotice::mInstance, nullptr);
    EXPECT_EQ(SaveNotice::mInstance->mPlate->GetComponentInChildren<Text>(true)->text(), "Progress could not be saved");
    long refused = 0;
    for (const std::string& line : Log::History())
        refused += line.find("Account.dat was not saved") != std::string::npos || line.find("Audio.dat was not saved") != std::string::npos;
    EXPECT_GT(refused, 0);
    EXPECT_EQ(Log::ErrorCount(), refused) << "errors beside the refused saves";
}

} // namespace
