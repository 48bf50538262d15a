#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace bf {

/// The preference store: text and integer keys in `prefs.json` in the data folder,
/// written through (atomically) on every change.
class Preferences {
public:
    /// Deepest JSON nesting read back; the save files allow as much and no preference needs more.
    static constexpr int cMaxNesting = 130;
    /// Largest preference file read; a few hundred bytes are usual.
    static constexpr size_t cMaxFileSize = size_t{16} << 20;

    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static int GetInt(const std::string& key, int fallback = 0);
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    /// Forgets what was read, so the next access reads the file again (a new run, in tests).
    static void Reload();
    static std::filesystem::path FilePath();
};

} // namespace bf
