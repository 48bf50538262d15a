#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace bf {

/// The fort of a day: a level description drawn from the date (UTC, "YYYY-MM-DD") by a seeded
/// generator over the description's parts (walls, towers, pyramids, arches, pillars, platforms),
/// the same on every machine. The draw may give a fort that cannot stand or plays badly: each
/// attempt of the same day draws another one, and the caller keeps the first that passes.
struct DailyFort {
    /// Attempts a day may take before it gives up.
    static constexpr int cMaxAttempts = 100;

    /// True for a real calendar date written "YYYY-MM-DD", years 2000 to 9999.
    static bool IsDate(const std::string& text);
    /// Today's date in UTC, "YYYY-MM-DD".
    static std::string Today();
    /// The description drawn for `date` at attempt `attempt` (0 first), titled "Fort of DATE",
    /// with par 1 (the caller sets it from the bot's shots). Not yet checked.
    static nlohmann::json Describe(const std::string& date, int attempt);
    /// The seed of one attempt: FNV-1a 64 of the date, mixed with the attempt.
    static uint64_t Seed(const std::string& date, int attempt);
};

} // namespace bf
