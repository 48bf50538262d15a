#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace bf {

/// RGBA8 pixels with row 0 at the bottom (as GL reads them).
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    /// Pixel at (x, y), origin bottom left.
    glm::u8vec4 At(int x, int y) const;
    /// Writes a PNG (top row first) whole or not at all; throws std::runtime_error naming the
    /// file on failure, a `std::system_error` with the system's reason ("No space left on
    /// device") where the system refused the write.
    void WritePng(const std::filesystem::path& path) const;
};

} // namespace bf
