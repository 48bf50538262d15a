#pragma once

#include "data/DataItem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

/// What each account item may hold: one table of kinds and ranges that the start-up mending
/// (`AccountRepair`), the save tool and the account fuzz target all read. Items outside the
/// table (the unlock and rating marks) count by their presence alone and are never checked.
class AccountSchema {
public:
    /// Highest level taken as real: far beyond play, and the next win still fits an int.
    static constexpr int cMaxLevel = 1'000'000;
    /// Cannons of the collection, "Cannon_01" to "Cannon_08".
    static constexpr int cCannons = 8;

    /// The form of a value.
    enum class Kind {
        Whole,  ///< an optional "+" or "-", then decimal digits, within `min`…`max`
        Digits, ///< exactly `length` characters, each one of `alphabet`
        Switch, ///< "True" or "False" in any letter case
        Cannon, ///< the name of a cannon of the collection
        Days,   ///< the best stars per day (see DailyStars), empty before the first day won
    };

    /// One item of the table.
    struct Item {
        const char* key;
        Kind kind;
        long long min = 0;
        long long max = 0;
        /// For `Whole`: the upper bound is the value of this item instead of `max` (the payout mark stays within the level).
        const char* maxItem = nullptr;
        size_t length = 0;
        const char* alphabet = nullptr;
        /// Mended even when missing; the rest are checked only when present.
        bool required = false;
    };

    /// Every checked item, in the order they are mended (an item whose bound is another item comes after it).
    static const std::vector<Item>& Items();
    /// The table's entry for `key`, or null for an item outside it.
    static const Item* Find(std::string_view key);
    /// Empty when `value` is a valid value of `item` in the record `account`; else why not,
    /// e.g. "not a whole number from 1 to 1000000".
    static std::optional<std::string> Problem(const Item& item, const std::string& value, const DataItem& account);
    /// The value a mended item takes when the backup has none: the creation default, and for
    /// the payout mark one below the level (the levels before it were won and paid).
    static std::string Fallback(const Item& item, const DataItem& account);
    /// The whole number a value text holds (an optional sign, then digits, fitting an int).
    static bool ParseWhole(const std::string& text, int& value);
    /// One line per checked item of `account` that breaks its rule, naming the item, its value and the rule.
    static std::vector<std::string> Problems(const DataItem& account);
};

} // namespace bf
