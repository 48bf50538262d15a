#pragma once

#include "data/CSVConverter.h"
#include "data/DataItem.h"

namespace bf {

/// Prepares the account record: creates "Account.dat" with the defaults on the first
/// launch and loads it on every launch.
class AccountConfig : public CSVConverter {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Logs the data folder, then runs `CreateAccount`.
    void OnLoadedConverter() override;
    /// Creates the account when "Account.dat" and its backup are missing, else loads it. A
    /// missing or unreadable file gives way to the backup or a fresh account; values the game
    /// cannot use are mended (`AccountRepair`). A record without "Stars" gains it in memory,
    /// saved with the next save.
    static void CreateAccount();
    /// The "Account" group with the 20 default items, in order, stamped now.
    static DataItemPtr BuildDefaultAccount();
};

} // namespace bf
