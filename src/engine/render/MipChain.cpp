/*
 * Halves a square image until one pixel is left, making each level from the one before and not
 * from the full image.
 */
#include "engine/render/MipChain.h"

#include <cstddef>
#include <stdexcept>

namespace bf {

namespace {
// Each row's pair first, then the two rows, rounding at each halving: bit for bit what
// llvmpipe's own generation gives, so the pictures stay as they were.
int Average(int a, int b) { return (a + b + 1) / 2; }

// Channels are averaged separately. Rounding up twice can exceed the true mean: 0, 1 over 0, 0
// gives 1 and 0, then 1. Rows must be packed without padding.
std::vector<uint8_t> HalfOf(const uint8_t* above, int size, int channels) {
    const int half = size / 2;
    const auto row = static_cast<size_t>(size) * static_cast<size_t>(channels);
    std::vector<uint8_t> level(static_cast<size_t>(half) * static_cast<size_t>(half) * static_cast<size_t>(channels));
    uint8_t* out = level.data();
    for (int y = 0; y < half; ++y) {
        const uint8_t* top = above + static_cast<size_t>(2 * y) * row;
        const uint8_t* bottom = top + row;
        for (int x = 0; x < half; ++x)
            for (int c = 0; c < channels; ++c) {
                const auto i = static_cast<size_t>(2 * x * channels + c);
                const auto j = i + static_cast<size_t>(channels);
                *out++ = static_cast<uint8_t>(Average(Average(top[i], top[j]), Average(bottom[i], bottom[j])));
            }
    }
    return level;
}
} // namespace

std::vector<std::vector<uint8_t>> MipChain::Build(const uint8_t* pixels, int size, int channels) {
    // A power of two has a single bit set: 8 & 7 is 0, but 6 & 5 is 4. Size 1 passes and gives no
    // levels.
    if (size <= 0 || (size & (size - 1)) != 0 || channels <= 0)
        throw std::invalid_argument("a mip chain needs a power-of-two square and at least one channel");
    std::vector<std::vector<uint8_t>> levels;
    const uint8_t* above = pixels;
    for (int s = size; s > 1; s /= 2) {
        levels.push_back(HalfOf(above, s, channels));
        // Stays valid while levels grows, because moving a vector keeps its pixel buffer in place.
        above = levels.back().data();
    }
    return levels;
}

} // namespace bf
