#pragma once

#include "data/DataItem.h"

#include <string>

namespace bf {

class DataManager;

/// Mends the account record on load against `AccountSchema`: every checked item out of its
/// kind or range (and a missing "Level" or "Money") takes the backup's value where that is
/// valid, else the default, with one warning line naming the item; an account with no items
/// takes the backup or the defaults. The mended record is saved.
class AccountRepair {
public:
    /// Mends the "Account" subtree of `data`, reading "Account.dat.bak" only when it is needed.
    /// Returns true when anything changed.
    static bool Repair(DataManager& data);
};

} // namespace bf
