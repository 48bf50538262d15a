#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace bf {

/// Reads a whole file the game was handed (a script, a scene, the preferences, a save) with
/// a cap on its size, so that `/dev/zero` or a runaway file cannot eat the memory, and only
/// from a regular file, so that a FIFO or a device cannot block or flood the reader.
class BoundedFile {
public:
    /// One mebibyte, the unit the caps are given in.
    static constexpr size_t cMegabyte = size_t{1} << 20;

    /// The bytes of `path`. Throws `std::system_error` naming the file: ENOENT when missing,
    /// EISDIR or EINVAL when it is a folder or no regular file, EFBIG when it holds more than
    /// `maxBytes` (the message names the cap: "x is larger than 16 MB"), or the system's error.
    static std::string Read(const std::filesystem::path& path, size_t maxBytes);
    /// A cap as the messages give it: "64 MB", "1 MB", "300 bytes".
    static std::string SizeText(size_t bytes);
};

} // namespace bf
