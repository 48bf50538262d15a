// A run recorded with --record and played back with --input ends each level the same way.
#include "HeadlessOptions.h"
#include "TestSandbox.h"

#include "app/App.h"
#include "app/LevelOutcome.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace bf;

namespace {

class RecordReplay : public test::SandboxTest {
protected:
    void SetUp() override { std::filesystem::create_directories(mFolder); }
    void TearDown() override { Log::SetEchoLevel(Log::Level::Info); }
    static app::Options Headless(const std::string& sub) {
        app::Options options = test::HeadlessOptions(sub);
        options.seed = 7;
        return options;
    }
    std::string Read(const std::filesystem::path& file) const {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(RecordReplay, APlayedBackRunEndsEachLevelWithTheSameOutcomeLine) {
    std::filesystem::path record = mFolder / "run.txt";
    app::Options recording = Headless("recorded");
    recording.autoplayLevels = 2;
    recording.recordFile = record.string();
    std::vector<std::string> recorded;
    int frames = 0;
    {
        app::Session session(recording);
        session.Start();
        ASSERT_EQ(session.Run(), 0) << "the bot finished both levels";
        recorded = session.outcomes()->lines();
        frames = session.engine().frameCount();
    }
    ASSERT_EQ(recorded.size(), 2u);
    const std::regex line("outcome: level=[12] result=won shots=[0-9]+ blocks_down=[0-9]+ checksum=[0-9a-f]{16}");
    for (const std::string& l : recorded)
        EXPECT_TRUE(std::regex_match(l, line)) << l;
    std::string log = Read(mFolder / "recorded" / "log.txt");
    EXPECT_NE(log.find(recorded[0]), std::string::npos);
    EXPECT_EQ(log.find(recorded[0]), log.rfind(recorded[0])) << "one line per level end";
    EXPECT_NE(Read(record).find("# end of run at frame " + std::to_string(frames)), std::string::npos);

    // No bot now: the file alone plays the same presses at the same frames.
    app::Options playing = Headless("played");
    playing.inputFile = record.string();
    playing.frames = frames;
    app::Session session(playing);
    session.Start();
    session.Run();
    EXPECT_EQ(session.outcomes()->lines(), recorded);
}

TEST_F(RecordReplay, ARecordNeverOverwritesTheScriptItPlays) {
    std::filesystem::path script = mFolder / "script.txt";
    std::ofstream(script) << "5 down 10 10\n6 up 10 10\n";
    app::Options options = Headless("same");
    options.inputFile = script.string();
    options.recordFile = (mFolder / "." / "script.txt").string();
    EXPECT_THROW(app::Session session(options), std::runtime_error);
    EXPECT_EQ(Read(script), "5 down 10 10\n6 up 10 10\n");
}

std::string ChecksumOf(const std::vector<std::pair<glm::vec3, glm::quat>>& poses) {
    Engine engine;
    std::vector<const Transform*> blocks;
    for (const auto& [position, rotation] : poses) {
        GameObject* block = GameObject::Create("Block");
        block->transform().SetPosition(position);
        block->transform().SetRotation(rotation);
        blocks.push_back(&block->transform());
    }
    blocks.push_back(nullptr); // a block that is gone counts too
    return fmt::format("{:016x}", app::LevelOutcome::PoseChecksum(blocks));
}

TEST(LevelOutcomeChecksum, PosesCountToTheMillimetreAndTheThousandthOfAQuaternion) {
    const glm::quat turned = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3)));
    const std::string base = ChecksumOf({{{1.0f, 2.0f, 3.0f}, turned}, {{-4.0f, 0.5f, 0.0f}, glm::quat(1, 0, 0, 0)}});
    EXPECT_EQ(ChecksumOf({{{1.0002f, 1.9998f, 3.0f}, turned}, {{-4.0f, 0.5f, 0.0f}, glm::quat(1, 0, 0, 0)}}), base)
        << "a fifth of a millimetre is below the rounding";
    EXPECT_EQ(ChecksumOf({{{1.0f, 2.0f, 3.0f}, -turned}, {{-4.0f, 0.5f, 0.0f}, glm::quat(1, 0, 0, 0)}}), base)
        << "q and -q are one rotation";
    EXPECT_NE(ChecksumOf({{{1.002f, 2.0f, 3.0f}, turned}, {{-4.0f, 0.5f, 0.0f}, glm::quat(1, 0, 0, 0)}}), base);
    EXPECT_NE(ChecksumOf({{{1.0f, 2.0f, 3.0f}, glm::angleAxis(0.71f, glm::normalize(glm::vec3(1, 2, 3)))},
                          {{-4.0f, 0.5f, 0.0f}, glm::quat(1, 0, 0, 0)}}),
              base);
    EXPECT_NE(ChecksumOf({{{-4.0f, 0.5f, 0.0f}, glm::quat(1, 0, 0, 0)}, {{1.0f, 2.0f, 3.0f}, turned}}), base)
        << "blocks count in their order";
}

TEST(LevelOutcomeChecksum, TheLineHasItsExactForm) {
    EXPECT_EQ(app::LevelOutcome::Line(3, true, 4, 17, 0xcc816b7f6b81408full),
              "outcome: level=3 result=won shots=4 blocks_down=17 checksum=cc816b7f6b81408f");
    EXPECT_EQ(app::LevelOutcome::Line(12, false, 18, 0, 0x1ull),
              "outcome: level=12 result=lost shots=18 blocks_down=0 checksum=0000000000000001");
}

} // namespace
