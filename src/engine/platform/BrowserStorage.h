#pragma once

#include <filesystem>

namespace bf {

/// The browser keeps the data folder in IndexedDB: a copy in memory that is written back on
/// request. Natively there is nothing to do.
class BrowserStorage {
public:
    /// Starts writing back the files of the data folder changed since the last write-back,
    /// `written` among them (at most one write at a time; one more follows when asked
    /// meanwhile), so a reload or a closed tab keeps what was just saved.
    static void Persist(const std::filesystem::path& written);
};

} // namespace bf
