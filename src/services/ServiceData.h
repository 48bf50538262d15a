#pragma once

#include <string>

namespace bf {

class DataManager;

/// The services' few ways into the saved item tree.
class ServiceData {
public:
    /// The live data manager; throws `NullReferenceError` when there is none.
    static DataManager& Data();
    /// The switch stored at the key path ("True" or "False", any case); `fallback` when the
    /// item is missing or holds other text (logged).
    static bool ReadSwitch(const std::string& path, bool fallback);
    /// "True" or "False".
    static const char* SwitchText(bool on) { return on ? "True" : "False"; }
};

} // namespace bf
