#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace bf {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            Fail("cannot write", path);
        done += static_cast<size_t>(n);
    }
}

void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return; // some file systems cannot open folders; the rename still stands
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, bool sync) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        Fail("cannot create", temp);
    try {
        WriteAll(fd, bytes, temp);
        if (sync && ::fsync(fd) != 0)
            Fail("cannot sync", temp);
    } catch (...) {
        ::close(fd);
        std::filesystem::remove(temp);
        throw;
    }
    if (::close(fd) != 0) {
        std::filesystem::remove(temp);
        Fail("cannot close", temp);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::filesystem::remove(temp);
        Fail("cannot replace", path);
    }
    if (sync)
        SyncFolder(path.parent_path());
}

std::string AtomicFile::Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string() + ": " + std::strerror(errno));
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace bf
