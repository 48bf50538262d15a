/*
 * Makes and takes apart short texts: time stamps, random identifiers, split lines and fields, and
 * shortened numbers. The two number formatters work differently: GetNumberString scales a double
 * and rounds it through Fixed, while GetBigNumberString only counts and cuts the characters of a
 * digit string, so it can handle values far beyond what a double holds exactly. Apart from the
 * constant unit table, the class keeps no state of its own.
 */
#include "data/StringManager.h"

#include "engine/core/Random.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <string_view>

namespace bf {

// The index is the number of whole thousands groups: 5 named entries and 26 doubled letters make
// 31 units, so "aa" is index 5 and "zz" is 30.
const std::vector<std::string> StringManager::mBigNumberUnit = [] {
    std::vector<std::string> units{"", "K", "M", "B", "T"};
    for (char c = 'a'; c <= 'z'; ++c)
        units.push_back(std::string(2, c));
    return units;
}();

namespace {

constexpr std::string_view cAlphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string FormatLocalTime(const char* pattern) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // strftime returns 0 when the text doesn't fit, which would give an empty string; the longest
    // pattern used here needs 14 characters.
    char buffer[32];
    size_t n = std::strftime(buffer, sizeof buffer, pattern, &local);
    return std::string(buffer, n);
}

// Fixed-point text rounded half away from zero, as the display patterns "F0", "F1", "F2" do.
// The digits come from the exact binary value, so 1.005 (really 1.00499...) gives "1.00".
std::string Fixed(double number, int decimals) {
    // Forty digits beyond those wanted are printed, so the digit at the cut comes from the value
    // itself and not from an earlier rounding. The sign is left off and put back at the end.
    std::string digits = fmt::format("{:.{}f}", std::fabs(number), decimals + 40);
    size_t point = digits.find('.');
    size_t cut = point + 1 + static_cast<size_t>(decimals);
    bool up = digits[cut] >= '5';
    digits.resize(decimals > 0 ? cut : point);
    // Carries the one from right to left, stepping over the point. 9.996 with 2 decimals is cut to
    // "9.99", each 9 turns to 0, and the 1 put in front gives "10.00".
    if (up) {
        size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '.')
                continue;
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0)
                digits.insert(digits.begin(), '1');
        }
    }
    // A value that rounds to zero is shown without a sign.
    bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return number < 0 && !zero ? "-" + digits : digits;
}

// The shortest text that reads back as the same number, exponent form "1.5E+15".
std::string DefaultText(double number) {
    if (std::isnan(number))
        return "NaN";
    if (std::isinf(number))
        return number > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
#if defined(__cpp_lib_to_chars)
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
    std::string text(buffer, result.ptr);
#else
    // Libraries without a floating-point to_chars (libc++ 13): the fewest digits that read back.
    std::string text;
    // Seventeen significant digits are enough for any double to read back unchanged, so the loop
    // finds a match before it runs out.
    for (int precision = 0; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, number);
        text = buffer;
        if (std::strtod(buffer, nullptr) == number)
            break;
    }
#endif
    if (size_t e = text.find('e'); e != std::string::npos)
        text[e] = 'E';
    return text;
}

} // namespace

std::string StringManager::getRndomString(int length) {
    std::string text;
    // The upper bound is the alphabet's size, one past the last index, so Range has to exclude it.
    for (int i = 0; i < length; ++i)
        text.push_back(cAlphabet[static_cast<size_t>(Random::Range(0, static_cast<int>(cAlphabet.size())))]);
    return text;
}

std::string StringManager::getDateString() { return FormatLocalTime("%Y%m%d%H%M%S"); }

std::string StringManager::getDateDayString() { return FormatLocalTime("%Y%m%d"); }

std::string StringManager::getAccountID() { return getDateString() + getRndomString(16); }

std::vector<std::string> StringManager::getAllLine(const std::string& file) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = file.find('\n', start);
        // The rest after the last line feed is a line too, even when empty: "a\n" gives "a" and
        // "", and an empty text gives one empty line.
        if (end == std::string::npos) {
            lines.push_back(file.substr(start));
            return lines;
        }
        lines.push_back(file.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<std::string> StringManager::getSplitString(const std::string& src, const std::string& split) {
    std::regex expression(split, std::regex::ECMAScript | std::regex::icase);
    std::vector<std::string> pieces;
    size_t previous = 0;
    for (auto it = std::sregex_iterator(src.begin(), src.end(), expression); it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        size_t position = static_cast<size_t>(match.position(0));
        pieces.push_back(src.substr(previous, position - previous));
        // Group 0 is the whole match and is left out, so only captured parts are kept: "a1b" split
        // by "(\d)" gives "a", "1", "b". Groups that took no part in the match add nothing.
        for (size_t group = 1; group < match.size(); ++group)
            if (match[group].matched)
                pieces.push_back(match[group].str());
        previous = position + static_cast<size_t>(match.length(0));
    }
    pieces.push_back(src.substr(previous));
    return pieces;
}

// Splits at every comma first, then joins pieces again: one with a quote opens a field, and the
// next one with a quote closes it. The line a,"b,c",d falls into four pieces and comes back as a /
// b,c / d.
std::vector<std::string> StringManager::getCSVLineArray(const std::string& src) {
    std::vector<std::string> fields;
    std::string pending;
    bool quoted = false;
    size_t start = 0;
    for (;;) {
        size_t comma = src.find(',', start);
        std::string piece = src.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        bool hasQuote = piece.find('"') != std::string::npos;
        if (!quoted) {
            if (!hasQuote) {
                fields.push_back(piece);
            } else {
                // Puts back the comma that the split removed, since it belongs to the quoted text.
                pending = piece + ",";
                quoted = true;
            }
        } else if (!hasQuote) {
            pending += piece + ",";
        } else {
            pending += piece;
            std::erase(pending, '"');
            fields.push_back(pending);
            pending.clear();
            quoted = false;
        }
        if (comma == std::string::npos)
            return fields; // an unclosed quoted field is dropped
        start = comma + 1;
    }
}

std::string StringManager::GetNumberString(double number) {
    // This test comes first because NaN fails each comparison below and would otherwise end up
    // with the "a" suffix.
    if (!std::isfinite(number) || number >= 1e15)
        return DefaultText(number);
    // Negative numbers all end here, so they are written in full without a suffix: -2500 gives
    // "-2500".
    if (number < 1e3)
        return Fixed(number, 0);
    // The limits are tested on the unrounded number, and decimals drop as the whole part grows:
    // 123456 passes this line and becomes "123.5k" at the next.
    if (number < 1e5)
        return Fixed(number / 1e3, 2) + "k";
    if (number < 1e6)
        return Fixed(number / 1e3, 1) + "k";
    if (number < 1e8)
        return Fixed(number / 1e6, 2) + "m";
    if (number < 1e9)
        return Fixed(number / 1e6, 1) + "m";
    if (number < 1e12)
        return Fixed(number / 1e9, 1) + "b";
    return Fixed(number / 1e12, 1) + "a";
}

// Expects plain digits, since each character counts as one place. Digits past the third are cut,
// not rounded: "1999" gives "1.99K".
std::string StringManager::GetBigNumberString(const std::string& number_string) {
    size_t length = number_string.size();
    if (length < 4)
        return number_string;
    const std::string& s = number_string;
    std::string mantissa;
    // The remainder is the number of digits before the point, with 0 standing for three: "12345"
    // has 5 digits, so two go in front and the result is "12.3K".
    switch (length % 3) {
    case 1: mantissa = {s[0], '.', s[1], s[2]}; break;
    case 2: mantissa = {s[0], s[1], '.', s[2]}; break;
    default: mantissa = {s[0], s[1], s[2]}; break;
    }
    // Subtracting 1 keeps a full group in its own unit: 6 digits give 1 ("K") and 7 give 2 ("M").
    // The table lasts up to 93 digits; 94 give index 31, which is past its end.
    size_t unit = (length - 1) / 3;
    if (unit >= mBigNumberUnit.size())
        return "Infinity";
    return mantissa + mBigNumberUnit[unit];
}

} // namespace bf
