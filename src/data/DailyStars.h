#pragma once

#include <optional>
#include <string>

namespace bf {

/// The best stars won on the fort of each day, as the account item "DailyStars" keeps them:
/// one entry per day won, the date's eight digits (UTC) and the stars, oldest first, the
/// newest cMaxDays alone ("202701023202701031": three stars on 2 January, one on the 3rd).
class DailyStars {
public:
    /// Key of the item in the "Account" group.
    static constexpr const char* cKey = "DailyStars";
    /// Days kept; an older one gives way to a new day.
    static constexpr int cMaxDays = 60;
    /// Characters of one entry: "YYYYMMDD" and a star digit.
    static constexpr size_t cEntryLength = 9;

    /// Best stars on `date` ("YYYY-MM-DD"); 0 when not won or the record is damaged.
    static int Best(const std::string& record, const std::string& date);
    /// The record with `stars` on `date` kept when better, dates in order and the oldest beyond
    /// cMaxDays left out; a damaged record starts afresh.
    static std::string Raised(const std::string& record, const std::string& date, int stars);
    /// Empty when `record` is one the game writes; else why not.
    static std::optional<std::string> Problem(const std::string& record);
};

} // namespace bf
