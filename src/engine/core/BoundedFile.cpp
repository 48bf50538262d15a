#include "engine/core/BoundedFile.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace bf {
namespace {

[[noreturn]] void Fail(int error, const std::string& what) { throw std::system_error(error, std::generic_category(), what); }

} // namespace

std::string BoundedFile::SizeText(size_t bytes) {
    if (bytes >= cMegabyte && bytes % cMegabyte == 0)
        return fmt::format("{} MB", bytes / cMegabyte);
    return fmt::format("{} bytes", bytes);
}

std::string BoundedFile::Read(const std::filesystem::path& path, size_t maxBytes) {
    std::error_code error;
    auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        Fail(ENOENT, "cannot open " + path.string());
    if (std::filesystem::is_directory(status))
        Fail(EISDIR, path.string() + " is a folder");
    if (!std::filesystem::is_regular_file(status))
        Fail(EINVAL, path.string() + " is not a regular file");
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        Fail(errno, "cannot open " + path.string());
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int saved = errno;
            ::close(fd);
            Fail(saved, "cannot read " + path.string());
        }
        if (n == 0)
            break;
        if (content.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            Fail(EFBIG, fmt::format("{} is larger than {}, the most it may hold", path.string(), SizeText(maxBytes)));
        }
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return content;
}

} // namespace bf
