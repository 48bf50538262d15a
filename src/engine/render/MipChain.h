#pragma once

#include <cstdint>
#include <vector>

namespace bf {

/// The smaller levels of a square 8-bit texture, made on the CPU: llvmpipe's
/// glGenerateMipmap compiles blit shaders and costs more than the whole rest of a start.
struct MipChain {
    /// Levels 1.. of a `size`×`size` image of `channels` bytes a pixel (size a power of two),
    /// each the 2×2 box average of the one above, down to 1×1; throws std::invalid_argument
    /// for any other size.
    static std::vector<std::vector<uint8_t>> Build(const uint8_t* pixels, int size, int channels);
};

} // namespace bf
