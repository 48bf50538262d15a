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
    /// Writes a PNG (top row first); throws std::runtime_error naming the file on failure.
    void WritePng(const std::filesystem::path& path) const;
};

} // namespace bf
