#pragma once

#include <filesystem>
#include <string_view>

namespace bf {

/// Writes a whole file so that a crash at any moment leaves the old content or the new one:
/// a temporary file in the same folder, flushed and synced, renamed over the old one, then
/// the folder synced.
class AtomicFile {
public:
    /// Writes `bytes` to `path`. `sync` false skips the fsync calls (benchmarks, tests).
    /// Throws `std::runtime_error` naming the file when any step fails; the old file stays.
    static void Write(const std::filesystem::path& path, std::string_view bytes, bool sync = true);
    /// Reads a whole file; throws `std::runtime_error` naming the file when it cannot.
    static std::string Read(const std::filesystem::path& path);
};

} // namespace bf
