#include "data/DailyStars.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

namespace bf::test {
namespace {

TEST(DailyStars, KeepsTheBestOfEachDayInDateOrder) {
    std::string record = DailyStars::Raised("", "2027-01-03", 2);
    EXPECT_EQ(record, "202701032");
    record = DailyStars::Raised(record, "2027-01-01", 1);
    record = DailyStars::Raised(record, "2027-01-03", 1);
    EXPECT_EQ(record, "202701011202701032") << "a worse day keeps the best, days stay in order";
    record = DailyStars::Raised(record, "2027-01-03", 3);
    EXPECT_EQ(DailyStars::Best(record, "2027-01-03"), 3);
    EXPECT_EQ(DailyStars::Best(record, "2027-01-02"), 0);
    EXPECT_FALSE(DailyStars::Problem(record));
    EXPECT_EQ(DailyStars::Raised(record, "not a date", 3), record);
    EXPECT_EQ(DailyStars::Raised("damaged", "2027-01-05", 1), "202701051") << "a damaged record starts afresh";
}

TEST(DailyStars, KeepsTheNewestSixtyDays) {
    std::string record;
    for (int day = 1; day <= 70; ++day)
        record = DailyStars::Raised(record, fmt::format("2027-{:02d}-{:02d}", 1 + (day - 1) / 28, 1 + (day - 1) % 28), 1 + day % 3);
    EXPECT_EQ(record.size(), DailyStars::cEntryLength * DailyStars::cMaxDays);
    EXPECT_FALSE(DailyStars::Problem(record));
    EXPECT_EQ(DailyStars::Best(record, "2027-01-10"), 0) << "the oldest days gave way";
    EXPECT_EQ(DailyStars::Best(record, "2027-03-14"), 1 + 70 % 3);
}

} // namespace
} // namespace bf::test
