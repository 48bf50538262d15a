#pragma once

#include <filesystem>
#include <string>

namespace bf {

/// Settings of the build in `config/settings.json` of the content folder: the save key and
/// the app's package identifier.
class BuildSettings {
public:
    /// The text at `key`, or `fallback` when the file or the key is missing. Throws
    /// `std::runtime_error` naming the file when it is not a JSON object or the value no text.
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    /// The whole number at `key` within `min`…`max`, or `fallback` when the file or the key is
    /// missing. Throws `std::runtime_error` naming the file and key for any other value.
    static int GetWhole(const std::string& key, int fallback, int min, int max);
    /// Saved replays kept when the settings give no "keepReplays".
    static constexpr int cDefaultKeepReplays = 20;
    /// The save key used when the settings give none.
    static constexpr const char* cDefaultSaveKey = "Kq7rTm2W";

    /// The save key setting ("saveKey"); `cDefaultSaveKey` when it is not set.
    static std::string SaveKey();
    /// How many saved replays stay in the data folder, the newest ("keepReplays", 1 to 1000).
    static int KeepReplays();
    /// The package identifier used in the store link ("packageIdentifier").
    static std::string PackageIdentifier();
    /// `config/settings.json` of the content folder.
    static std::filesystem::path FilePath();
};

} // namespace bf
