#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace bf {

/// The forts made in the editor and won by the bot, one readable JSON file each in the data
/// folder's `forts/` ({"tested": true, "level": {...}}), the newest cMaxForts kept. A file is
/// checked on load as a fort code is (no overlaps, nothing resting on nothing, the size cap);
/// one that fails is left out with a warning naming it.
class SavedForts {
public:
    /// Forts kept; saving one more removes the oldest.
    static constexpr int cMaxForts = 12;
    /// Largest fort file read.
    static constexpr size_t cMaxFileBytes = 64 * 1024;

    /// One fort on disk.
    struct Entry {
        /// File name in the folder ("fort_0003.json").
        std::string file;
        /// Its level description, checked.
        nlohmann::json level;
    };

    /// The folder of the fort files.
    static std::filesystem::path Folder();
    /// Writes `level` (checked first) as a new file, whole or not at all; the oldest beyond
    /// cMaxForts go. Returns the file name. Throws DescriptionError or FortCodeError for a fort
    /// that does not play, std::system_error when the file cannot be written.
    static std::string Save(const nlohmann::json& level);
    /// The forts that pass the checks, newest first.
    static std::vector<Entry> Load();
};

} // namespace bf
