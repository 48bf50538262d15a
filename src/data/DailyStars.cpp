#include "data/DailyStars.h"

#include "data/StarRecord.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace bf {
namespace {

// "YYYY-MM-DD" as its eight digits; empty for anything else.
std::string Digits(const std::string& date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        return "";
    std::string digits = date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2);
    return digits.find_first_not_of("0123456789") == std::string::npos ? digits : "";
}

// The record's days and stars; nothing at all when any of it is damaged.
std::map<std::string, int> Read(const std::string& record) {
    if (DailyStars::Problem(record))
        return {};
    std::map<std::string, int> days;
    for (size_t at = 0; at < record.size(); at += DailyStars::cEntryLength)
        days[record.substr(at, 8)] = record[at + 8] - '0';
    return days;
}

// Why a record is not one the game writes, when its entries are malformed.
std::string MalformedEntries() {
    return fmt::format("not up to {} entries of a date's eight digits and a star digit 1 to {}", DailyStars::cMaxDays,
                       StarRecord::cMaxStars);
}

} // namespace

std::optional<std::string> DailyStars::Problem(const std::string& record) {
    if (record.size() % cEntryLength != 0 || record.size() > cEntryLength * cMaxDays)
        return MalformedEntries();
    std::string last;
    for (size_t at = 0; at < record.size(); at += cEntryLength) {
        const std::string day = record.substr(at, 8);
        const char stars = record[at + 8];
        if (day.find_first_not_of("0123456789") != std::string::npos || stars < '1' || stars > '0' + StarRecord::cMaxStars)
            return MalformedEntries();
        if (day <= last)
            return std::string("not in date order");
        last = day;
    }
    return std::nullopt;
}

int DailyStars::Best(const std::string& record, const std::string& date) {
    const std::map<std::string, int> days = Read(record);
    auto found = days.find(Digits(date));
    return found != days.end() ? found->second : 0;
}

std::string DailyStars::Raised(const std::string& record, const std::string& date, int stars) {
    std::map<std::string, int> days = Read(record);
    const std::string day = Digits(date);
    if (!day.empty() && stars >= 1)
        days[day] = std::max(days[day], std::min(stars, StarRecord::cMaxStars));
    while (days.size() > static_cast<size_t>(cMaxDays))
        days.erase(days.begin());
    std::string raised;
    for (const auto& [digits, best] : days)
        raised += digits + static_cast<char>('0' + best);
    return raised;
}

} // namespace bf
