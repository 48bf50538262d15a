#pragma once

#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

namespace bf {

/// Static text helpers: random texts, time stamps, the account identifier, line, regex and
/// CSV splitting, and short texts for large numbers.
///
/// Numbers are written with "." as the decimal separator whatever the process locale, so a
/// display text never depends on how the device is set up.
class StringManager : public Behaviour {
public:
    /// Unit suffixes of `GetBigNumberString`: "", "K", "M", "B", "T", then "aa" to "zz".
    static const std::vector<std::string> mBigNumberUnit;

    /// `length` characters drawn from 0-9, a-z, A-Z with the shared Random; empty when length <= 0.
    static std::string getRndomString(int length);
    /// Local date and time, "yyyyMMddHHmmss".
    static std::string getDateString();
    /// Local date, "yyyyMMdd".
    static std::string getDateDayString();
    /// `getDateString()` followed by 16 random characters: 30 characters.
    static std::string getAccountID();
    /// The text split at every line feed; a carriage return stays at the end of its line.
    static std::vector<std::string> getAllLine(const std::string& file);
    /// The pieces between matches of the regular expression `split` (letter case ignored),
    /// with captured groups in between. Throws `std::regex_error` for a bad expression.
    static std::vector<std::string> getSplitString(const std::string& src, const std::string& split);
    /// The fields of one CSV line; fields quoted around commas are joined, quotes removed.
    static std::vector<std::string> getCSVLineArray(const std::string& src);
    /// Short text with a suffix "k", "m", "b" or "a" ("1.50k", "250.0k", "3.0b"); "Infinity",
    /// "-Infinity" or "NaN" for those.
    static std::string GetNumberString(double number);
    /// Short text of a decimal digit string with a unit from `mBigNumberUnit` ("1.23K");
    /// "Infinity" past the last unit.
    static std::string GetBigNumberString(const std::string& number_string);
};

} // namespace bf
