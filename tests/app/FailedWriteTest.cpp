// Files the command line asks for, on a disk that refuses them: the game says so and exits
// with a failure, and leaves no part of a file behind.
#include "TestSandbox.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Outcome {
    int status = -1;
    std::string output;
};

class FailedWrite : public bf::test::SandboxTest {
protected:
    // The game in a shell, so that a file size limit (with its signal ignored, as a full disk
    // fails a write) can be set for it alone.
    Outcome Game(const std::string& arguments, const std::string& limit = "") {
        std::string command = limit.empty() ? "" : "trap '' XFSZ; ulimit -f " + limit + "; ";
        command += "exec " + std::string(BF_EXECUTABLE) + " --data-dir '" + mFolder.string() + "' --content-dir '" +
                   BF_SOURCE_DIR + "' " + arguments + " 2>&1";
        Outcome outcome;
        FILE* pipe = ::popen(("sh -c \"" + command + "\"").c_str(), "r");
        if (pipe == nullptr)
            return outcome;
        char buffer[512];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            outcome.output.append(buffer, n);
        int status = ::pclose(pipe);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return outcome;
    }
};

// /dev/full takes no byte: the screenshot (written whole, so never onto a device) and the
// record both fail the run and say why.
TEST_F(FailedWrite, AFileOntoAFullDeviceFailsTheRun) {
    const std::pair<const char*, const char*> cases[] = {
        {"--offscreen --frames 2 --screenshot /dev/full", "not a regular file: /dev/full"},
        {"--headless --frames 2 --record /dev/full", "No space left on device"},
    };
    for (const auto& [arguments, reason] : cases) {
        Outcome run = Game(arguments);
        EXPECT_NE(run.status, 0) << arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(reason), std::string::npos) << arguments << "\n" << run.output;
    }
}

TEST_F(FailedWrite, AScreenshotTooLargeForTheDiskFailsAndLeavesNoFile) {
    const std::filesystem::path shot = mFolder / "shot.png";
    // 8 blocks of 512 bytes: the saves fit, the picture does not.
    Outcome run = Game("--offscreen --frames 2 --screenshot '" + shot.string() + "'", "8");
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("File too large"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_FALSE(std::filesystem::exists(mFolder / "shot.png.tmp"));
}


TEST_F(FailedWrite, AWholeRecordAndScreenshotSucceed) {
    const std::filesystem::path record = mFolder / "run.txt";
    const std::filesystem::path shot = mFolder / "shot.png";
    Outcome run = Game("--offscreen --frames 2 --record '" + record.string() + "' --screenshot '" + shot.string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::file_size(record) > 0);
    EXPECT_TRUE(std::filesystem::file_size(shot) > 0);
}

} // namespace
