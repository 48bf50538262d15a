#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

namespace bf {

/// Writes a whole file so that a crash at any moment leaves the old content or the new one:
/// a temporary file in the same folder, flushed and synced, renamed over the old one, then
/// the folder synced.
class AtomicFile {
public:
    /// Runs once the temporary file is complete, before it replaces the file.
    using BeforeReplace = std::function<void(const std::filesystem::path& temp)>;

    /// Writes `bytes` to `path`. `sync` false skips the fsync calls (benchmarks, tests). A
    /// `beforeReplace` that throws stops the write there. Throws `std::system_error` naming the
    /// file when a step fails or `path` is something other than a regular file; the old file
    /// stays and the temporary file is removed.
    static void Write(const std::filesystem::path& path, std::string_view bytes, bool sync = true,
                      const BeforeReplace& beforeReplace = {});
    /// Reads a whole file of at most `maxBytes`; throws `std::system_error` naming the file when
    /// it cannot, when it is no regular file (a FIFO would block the reader) or is larger.
    static std::string Read(const std::filesystem::path& path, size_t maxBytes);
    /// Throws `std::system_error` when `path` exists and is not a regular file.
    static void RequireRegularOrMissing(const std::filesystem::path& path);
    /// Syncs a file or folder to disk; quietly skipped where it cannot be opened.
    static void SyncPath(const std::filesystem::path& path, bool folder);
};

} // namespace bf
