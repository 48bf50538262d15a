#include "CaseName.h"
#include "TestSandbox.h"
#include "app/App.h"
#include "app/DailyFortReport.h"
#include "structure/DailyFort.h"
#include "structure/FortCode.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace bf::test {
namespace {

void WriteFile(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

struct PinnedDay {
    const char* date;
    // The report line. The bot's shots hang on the last bits of the physics: a change there
    // may move a day to another attempt, and the lines are taken afresh from
    // `breakfort levels daily DATE`.
    const char* line;
};

const PinnedDay cPinnedDays[] = {
    {"2027-01-03", "Fort_2027-01-03 blocks=69 groups=8 par=2 shots=2 floating=0 speed=14.8 best_shot=0.65 attempt=0"},
    {"2027-01-04", "Fort_2027-01-04 blocks=114 groups=14 par=2 shots=2 floating=0 speed=10.9 best_shot=0.61 attempt=10"},
    {"2027-01-05", "Fort_2027-01-05 blocks=85 groups=10 par=2 shots=2 floating=0 speed=17.9 best_shot=0.69 attempt=8"},
};

class DailyFortDay : public SandboxTest, public ::testing::WithParamInterface<PinnedDay> {};

TEST_P(DailyFortDay, IsTheSameFortEveryTimeAndPassesTheReport) {
    app::Options options;
    options.dataDir = mFolder.string();
    options.contentDir = BF_SOURCE_DIR;
    app::DailyFortReport day = app::DailyFortReport::Make(GetParam().date, options);
    ASSERT_NE(day.fort, nullptr) << "no attempt passed";
    EXPECT_EQ(day.Line(), GetParam().line);
    EXPECT_TRUE(day.trial.won());
    EXPECT_EQ(day.trial.floating, 0);
    EXPECT_LT(day.best.best, app::DailyFortReport::cMostOneShot);
    EXPECT_EQ(day.fort->par, day.trial.shots);
    // The day's fort travels as a code like any other.
    nlohmann::json described = DailyFort::Describe(GetParam().date, day.attempt);
    EXPECT_EQ(described, DailyFort::Describe(GetParam().date, day.attempt));
    described["par"] = day.fort->par;
    EXPECT_EQ(FortCode::Decode(FortCode::Encode(described)), *day.fort);
}

INSTANTIATE_TEST_SUITE_P(Days, DailyFortDay, ::testing::ValuesIn(cPinnedDays),
                         [](const ::testing::TestParamInfo<PinnedDay>& param) { return CaseName(param.param.date); });

class DailyFortKept : public SandboxTest {};

// The game's start-up draws the day's fort once and reads it back after; a damaged file is
// drawn again, never trusted.
TEST_F(DailyFortKept, IsDrawnOnceThenReadFromTheDataFolder) {
    app::Options options;
    options.dataDir = mFolder.string();
    options.contentDir = BF_SOURCE_DIR;
    std::filesystem::create_directories(mFolder / "daily");
    WriteFile(mFolder / "daily" / "2027-01-02.json", "{}");
    auto drawn = app::DailyFortReport::Kept("2027-01-03", options);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->par, 2);
    const std::filesystem::path kept = mFolder / "daily" / "2027-01-03.json";
    ASSERT_TRUE(std::filesystem::exists(kept));
    EXPECT_FALSE(std::filesystem::exists(mFolder / "daily" / "2027-01-02.json")) << "another day's file goes";
    auto read = app::DailyFortReport::Kept("2027-01-03", options);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, *drawn);

    WriteFile(kept, R"({"parts": [{"name": "A", "shape": "wall", "at": [0, 5, 0], "size": [8, 1, 1]}]})");
    auto again = app::DailyFortReport::Kept("2027-01-03", options);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(*again, *drawn) << "a fort resting on nothing is drawn again";
}

TEST(DailyFort, OnlyRealDatesAreDays) {
    for (const char* date : {"2027-01-03", "2028-02-29", "2000-12-31"})
        EXPECT_TRUE(DailyFort::IsDate(date)) << date;
    for (const char* date : {"2027-02-29", "2027-13-01", "2027-00-10", "2027-1-03", "27-01-03", "1999-01-01", "2027-01-03x", "", "abcd-ef-gh"})
        EXPECT_FALSE(DailyFort::IsDate(date)) << date;
    EXPECT_TRUE(DailyFort::IsDate(DailyFort::Today()));
}

TEST(DailyFort, EachAttemptOfADayDrawsAnotherFort) {
    EXPECT_NE(DailyFort::Describe("2027-01-03", 0), DailyFort::Describe("2027-01-03", 1));
    EXPECT_NE(DailyFort::Describe("2027-01-03", 0), DailyFort::Describe("2027-01-04", 0));
}

} // namespace
} // namespace bf::test
