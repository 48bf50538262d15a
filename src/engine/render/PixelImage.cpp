/*
 * Reads single pixels of an RGBA image stored bottom row first, and writes it as a PNG.
 */
#include "engine/render/PixelImage.h"

#include <stb_image_write.h>

#include <stdexcept>

namespace bf {

glm::u8vec4 PixelImage::At(int x, int y) const {
    // With width 10, pixel (3, 2) starts at byte 92. Reading past the buffer throws
    // std::out_of_range.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba.at(i), rgba.at(i + 1), rgba.at(i + 2), rgba.at(i + 3)};
}

void PixelImage::WritePng(const std::filesystem::path& path) const {
    if (width <= 0 || height <= 0)
        throw std::runtime_error("Cannot write an empty picture to " + path.string());
    // PNG rows run top down; ours bottom up.
    int stride = width * 4;
    // Starts at the top row and steps back: a 2x3 picture is read from bytes 16, 8 and 0.
    const uint8_t* last = rgba.data() + static_cast<size_t>(height - 1) * static_cast<size_t>(stride);
    if (stbi_write_png(path.string().c_str(), width, height, 4, last, -stride) == 0)
        throw std::runtime_error("Cannot write the picture " + path.string());
}

} // namespace bf
