#include "engine/platform/AtomicFile.h"
#include "engine/platform/BrowserStorage.h"
#include "engine/core/BoundedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace bf {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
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

void WriteTemp(const std::filesystem::path& temp, std::string_view bytes, bool sync) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        Fail("cannot create", temp, errno);
    try {
        WriteAll(fd, bytes, temp);
        if (sync && ::fsync(fd) != 0)
            Fail("cannot sync", temp, errno);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0)
        Fail("cannot close", temp, errno);
}

} // namespace

void AtomicFile::RequireRegularOrMissing(const std::filesystem::path& path) {
    std::error_code error;
    auto status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        Fail(std::filesystem::is_directory(status) ? "a folder is in the way of" : "not a regular file:", path,
             std::filesystem::is_directory(status) ? EISDIR : EINVAL);
}

void AtomicFile::SyncPath(const std::filesystem::path& path, bool folder) {
    int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return; // some file systems cannot open folders; the rename still stands
    ::fsync(fd);
    ::close(fd);
}

void AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, bool sync,
                       const BeforeReplace& beforeReplace) {
    RequireRegularOrMissing(path);
    std::filesystem::path temp = path;
    temp += ".tmp";
    try {
        WriteTemp(temp, bytes, sync);
        if (beforeReplace)
            beforeReplace(temp);
        if (::rename(temp.c_str(), path.c_str()) != 0)
            Fail("cannot replace", path, errno);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw;
    }
    if (sync)
        SyncPath(path.parent_path(), true);
    BrowserStorage::Persist(path);
}

std::string AtomicFile::Read(const std::filesystem::path& path, size_t maxBytes) { return BoundedFile::Read(path, maxBytes); }

} // namespace bf
