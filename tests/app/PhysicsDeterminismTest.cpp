// One seeded bot game on a fixed level must move every block to the same float bits on every
// build, and in a second world made afterwards in the same process: no state of one world may
// leak into the next. The exact hash of the blocks' poses (position and rotation bits) after
// the bot's first shots is pinned below. Whatever changes the physics on purpose (Bullet's
// build or our patches to it, the facade, StableMath, the level) changes this constant: update
// it in the same commit, and the browser test shows whether the browser still agrees.
#include "app/App.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

using namespace bf;

namespace {

constexpr int cTraceEvery = 60;
constexpr int cHashedFrame = 240; // the first shot's blast has settled, the second is in flight
constexpr const char* cExpected = "pose: level=5 frame=240 checksum=ea94fa4a1adb8f7e exact=b9e0c7ef96f73f62";

// The pose line the game logs at cHashedFrame of the level, or what it logged last.
std::string PoseLineOfARun(const std::filesystem::path& data) {
    app::Options options;
    options.dataDir = data.string();
    options.contentDir = BF_SOURCE_DIR;
    options.headless = true;
    options.seed = 5;
    options.scene = "Level_05";
    options.autoplayLevels = 1;
    options.poseTrace = cTraceEvery;
    Log::ClearHistory();
    app::Session session(options);
    session.Start();
    const std::string wanted = "pose: level=5 frame=" + std::to_string(cHashedFrame) + " ";
    std::string last = "(no pose line)";
    for (int frame = 0; frame < 60 * 60; ++frame) {
        session.engine().Frame();
        for (const std::string& line : Log::History()) {
            if (line.rfind("pose: ", 0) != 0)
                continue;
            last = line;
            if (line.rfind(wanted, 0) == 0)
                return line;
        }
        Log::ClearHistory();
    }
    return last;
}

TEST(PinnedPhysics, ASeededShotMovesEveryBlockToThePinnedBitsInTwoWorldsInTurn) {
    auto folder = std::filesystem::temp_directory_path() / ("bf-determinism-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    Log::SetEcho(false);
    EXPECT_EQ(PoseLineOfARun(folder / "first"), cExpected);
    EXPECT_EQ(PoseLineOfARun(folder / "second"), cExpected) << "a second world in the same process moved otherwise";
    Log::SetEchoLevel(Log::Level::Info);
    std::filesystem::remove_all(folder);
}

} // namespace
