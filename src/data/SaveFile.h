#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace bf {

/// The outer layer of a save file: UTF-8 text after a byte-order mark, written so that a
/// crash at any moment leaves the old file or the new one, with the previous one kept as
/// NAME.bak.
class SaveFile {
public:
    /// Largest file accepted for reading; save files are a few kilobytes.
    static constexpr size_t cMaxFileSize = (1u << 20) + 3;

    /// Writes the byte-order mark and `text` (no line end): a temporary file in the same
    /// folder, flushed and synced, the current file hard-linked (or copied) to NAME.bak, the
    /// temporary renamed over the file, the folder synced (through `AtomicFile`). `sync` false
    /// skips the syncs; `keepBackup` false leaves NAME.bak as it is (the current file is known
    /// bad). Throws `SaveIoError`, at once when `path` is no regular file; the old file and its
    /// backup stay as they were.
    static void Write(const std::filesystem::path& path, std::string_view text, bool sync = true,
                      bool keepBackup = true);
    /// The text of the file without a leading byte-order mark. Throws `SaveNotFoundError`,
    /// `SaveIoError` (refused by the system, or no regular file), or `SaveFormatError` for a file too large to be a save.
    static std::string Read(const std::filesystem::path& path);
    /// The backup of a save file: NAME.bak beside it.
    static std::filesystem::path BackupPath(const std::filesystem::path& path);
    /// Renames an unreadable file to NAME.unreadable-yyyyMMddHHmmss (with "-2", "-3"... when
    /// taken) and returns the new path; never deletes. Throws `SaveIoError`.
    static std::filesystem::path MoveAside(const std::filesystem::path& path);

    /// Test hook run when the temporary file is complete, before anything is renamed; a throw
    /// from it acts as a failure between the write and the rename.
    static std::function<void(const std::filesystem::path& temp)> sBeforeReplace;
};

} // namespace bf
