#pragma once

#include "data/DataItem.h"

#include <string>

namespace bf {

class DataManager;

/// Mends the account values without which the game cannot reach a level: "Level" (a whole
/// number; 0 and below count as 1) and "Money" (a whole number), and an account with no
/// items at all. An unusable value takes the backup's value where that is usable, else the
/// default; the mended record is saved and one log line tells what changed.
class AccountRepair {
public:
    /// Highest level taken as real: far beyond play, and the next win still fits an int.
    static constexpr int cMaxLevel = 1'000'000;

    /// Mends the "Account" subtree of `data`, reading "Account.dat.bak" only when it is needed.
    /// Returns true when anything changed.
    static bool Repair(DataManager& data);
    /// The whole number a value text holds (an optional "+", then digits, fitting an int).
    static bool ParseWhole(const std::string& text, int& value);
};

} // namespace bf
