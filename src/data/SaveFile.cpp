#include "data/SaveFile.h"

#include "data/SaveFileError.h"
#include "data/StringManager.h"
#include "engine/core/BoundedFile.h"
#include "engine/platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace bf {

std::function<void(const std::filesystem::path& temp)> SaveFile::sBeforeReplace;

namespace {

constexpr std::string_view cBom = "\xEF\xBB\xBF";

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw SaveIoError(what + " " + path.string() + ": " + std::strerror(error));
}

// NAME.bak takes the current file's content without a moment where neither exists: a hard
// link (or a copy where links are refused) under a temporary name, renamed over the old backup.
void KeepBackup(const std::filesystem::path& path, bool sync) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return;
    std::filesystem::path backup = SaveFile::BackupPath(path);
    std::filesystem::path staged = backup;
    staged += ".tmp";
    std::filesystem::remove(staged, error);
    std::filesystem::create_hard_link(path, staged, error);
    if (error) {
        error.clear();
        std::filesystem::copy_file(path, staged, std::filesystem::copy_options::overwrite_existing, error);
        if (error)
            Fail("cannot back up", path, error.value());
        if (sync)
            AtomicFile::SyncPath(staged, false);
    }
    if (::rename(staged.c_str(), backup.c_str()) != 0) {
        int saved = errno;
        std::filesystem::remove(staged, error);
        Fail("cannot back up", path, saved);
    }
}

} // namespace

std::filesystem::path SaveFile::BackupPath(const std::filesystem::path& path) {
    std::filesystem::path backup = path;
    backup += ".bak";
    return backup;
}

void SaveFile::Write(const std::filesystem::path& path, std::string_view text, bool sync, bool keepBackup) {
    std::string bytes;
    bytes.reserve(cBom.size() + text.size());
    bytes.append(cBom).append(text);
    try {
        AtomicFile::Write(path, bytes, sync, [&path, sync, keepBackup](const std::filesystem::path& temp) {
            if (sBeforeReplace)
                sBeforeReplace(temp);
            if (keepBackup)
                KeepBackup(path, sync);
        });
    } catch (const std::system_error& e) {
        throw SaveIoError(e.what());
    }
}

std::string SaveFile::Read(const std::filesystem::path& path) {
    std::string content;
    try {
        // A FIFO would block the start for good; a folder or device is no save either.
        content = BoundedFile::Read(path, cMaxFileSize);
    } catch (const std::system_error& e) {
        if (e.code().value() == ENOENT)
            throw SaveNotFoundError(path.string());
        if (e.code().value() == EFBIG)
            throw SaveFormatError(path.filename().string() + " is too large for a save file (over " +
                                  BoundedFile::SizeText(cMaxFileSize - 3) + ")");
        throw SaveIoError(e.what());
    }
    return content.starts_with(cBom) ? content.substr(cBom.size()) : content;
}

std::filesystem::path SaveFile::MoveAside(const std::filesystem::path& path) {
    std::filesystem::path base = path;
    base += ".unreadable-";
    base += StringManager::getDateString();
    std::filesystem::path target = base;
    std::error_code error;
    for (int n = 2; std::filesystem::exists(target, error); ++n) {
        target = base;
        target += "-";
        target += std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0)
        Fail("cannot move aside", path, errno);
    return target;
}

} // namespace bf
