#pragma once

#include <string>

namespace bf {

/// Short ways to the account values of the data tree, for the screens and the flow.
class Account {
public:
    /// True when the data tree holds an item at the key path.
    static bool Has(const std::string& path);
    /// The integer value at the key path; `fallback` when the item is missing. Throws
    /// `NullReferenceError` without a data manager and `std::runtime_error` naming the path
    /// when the value is no integer.
    static int Int(const std::string& path, int fallback);
    /// The integer value at the key path; throws as above, and when the item is missing.
    static int Int(const std::string& path);
    /// The value text at the key path; empty when missing.
    static std::string Text(const std::string& path);
    /// Stores the value (empty info text) without saving.
    static void Store(const std::string& path, const std::string& value);
    /// Stores the value (empty info text) and saves the account record (see `SaveRecord`).
    static bool Save(const std::string& path, const std::string& value);
    static bool Save(const std::string& path, int value) { return Save(path, std::to_string(value)); }
    /// Saves the account record. A refused write (full disk, read-only folder) or an unusable
    /// key does not stop play: one log line, the data manager's `mOnSaveFailed` (the screens'
    /// notice for the player), the values stay in memory for the next save, and the result is false.
    static bool SaveRecord();
};

} // namespace bf
