#pragma once

namespace bf {

/// The browser keeps the data folder in IndexedDB: a copy in memory that is written back on
/// request. Natively there is nothing to do.
class BrowserStorage {
public:
    /// Starts writing the data folder back (at most one write at a time; one more follows when
    /// asked meanwhile), so a reload or a closed tab keeps what was just saved.
    static void Persist();
};

} // namespace bf
