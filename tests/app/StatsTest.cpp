// The --stats line, from the game run as a program: one line, every figure present and sane.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include <unistd.h>

namespace {

std::string RunGame(const std::string& arguments) {
    auto data = std::filesystem::temp_directory_path() / ("bf-stats-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::string command = std::string(BF_EXECUTABLE) + " --headless --data-dir " + data.string() + " --content-dir " +
                          BF_SOURCE_DIR + " " + arguments + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
            out.append(buffer.data(), n);
        EXPECT_EQ(::pclose(pipe), 0) << command;
    }
    std::filesystem::remove_all(data);
    return out;
}

TEST(Stats, OneLineWithEveryFigureAtExit) {
    std::string out = RunGame("--scene Level_01 --frames 240 --stats");
    std::smatch m;
    const std::regex line(R"(^stats: frames=(\d+) update_ms_mean=([0-9.]+) update_ms_p99=([0-9.]+) level_start_ms=([0-9.]+) allocs_per_frame=(-?[0-9.]+) update_wall_ms_mean=([0-9.]+)\n$)");
    ASSERT_TRUE(std::regex_match(out, m, line)) << out;
    EXPECT_EQ(std::stoi(m[1]), 240);
    double mean = std::stod(m[2]), p99 = std::stod(m[3]);
    EXPECT_GT(mean, 0.0);
    EXPECT_GT(p99, 0.0);
    EXPECT_GT(std::stod(m[4]), 0.0) << "the level's start was timed";
    double allocs = std::stod(m[5]);
    EXPECT_TRUE(allocs >= 0.0 || allocs == -1.0) << "counted, or -1 where the sanitizers own the allocator";
    EXPECT_GT(std::stod(m[6]), 0.0) << "the frames' wall time";
}

TEST(Stats, NothingIsPrintedWithoutTheFlag) { EXPECT_EQ(RunGame("--scene Level_01 --frames 3"), ""); }

} // namespace
