#include "data/SaveFile.h"

#include "data/SaveFileError.h"
#include "data/StringManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            Fail("cannot write", path, n < 0 ? errno : ENOSPC);
        done += static_cast<size_t>(n);
    }
}

void WriteTemp(const std::filesystem::path& temp, std::string_view text, bool sync) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        Fail("cannot create", temp, errno);
    try {
        WriteAll(fd, cBom, temp);
        WriteAll(fd, text, temp);
        if (sync && ::fsync(fd) != 0)
            Fail("cannot sync", temp, errno);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0)
        Fail("cannot close", temp, errno);
}

void SyncPath(const std::filesystem::path& path, int flags) {
    int fd = ::open(path.empty() ? "." : path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return; // some file systems cannot open folders; the rename still stands
    ::fsync(fd);
    ::close(fd);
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
            SyncPath(staged, O_RDONLY);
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

void SaveFile::Write(const std::filesystem::path& path, std::string_view text, bool sync) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    try {
        WriteTemp(temp, text, sync);
        if (sBeforeReplace)
            sBeforeReplace(temp);
        KeepBackup(path, sync);
        if (::rename(temp.c_str(), path.c_str()) != 0)
            Fail("cannot replace", path, errno);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw;
    }
    if (sync)
        SyncPath(path.parent_path(), O_RDONLY | O_DIRECTORY);
}

std::string SaveFile::Read(const std::filesystem::path& path) {
    std::error_code error;
    auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        throw SaveNotFoundError(path.string());
    if (std::filesystem::is_directory(status))
        throw SaveIoError(path.string() + " is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail("cannot open", path, errno);
    std::string content;
    char buffer[16384];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        content.append(buffer, static_cast<size_t>(in.gcount()));
        if (content.size() > cMaxFileSize)
            throw SaveFormatError(path.filename().string() + " is too large for a save file");
    }
    if (in.bad())
        Fail("cannot read", path, errno);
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
