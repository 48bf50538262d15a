#include "engine/render/PixelImage.h"

#include "engine/platform/AtomicFile.h"

#include <stb_image_write.h>

#include <stdexcept>
#include <string>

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
    const uint8_t* last = rgba.data() + static_cast<size_t>(height - 1) * static_cast<size_t>(stride);
    // Encoded in memory, then written whole: a full disk or a refused file is an error that
    // names its cause, and never leaves part of a picture behind.
    std::string bytes;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (stbi_write_png_to_func(append, &bytes, width, height, 4, last, -stride) == 0)
        throw std::runtime_error("Cannot encode the picture " + path.string());
    AtomicFile::Write(path, bytes, false);
}

} // namespace bf
