#include "ui/GameIcon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace bf {
namespace {

uint8_t Alpha(const std::vector<uint8_t>& pixels, int size, int x, int y) {
    return pixels[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3];
}

// A maskable icon is cut by the launcher's own shape, so every pixel must be opaque; the plain
// one is a rounded square whose corners stay clear.
TEST(GameIcon, MaskableFillsTheSquareAndThePlainOneClearsItsCorners) {
    for (int size : {48, 192, 512}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> maskable = GameIcon::Pixels(size, true);
        ASSERT_EQ(maskable.size(), static_cast<size_t>(size) * size * 4);
        int clear = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                clear += Alpha(maskable, size, x, y) < 255 ? 1 : 0;
        EXPECT_EQ(clear, 0);

        std::vector<uint8_t> plain = GameIcon::Pixels(size, false);
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(Alpha(plain, size, x, y), 0) << x << "," << y;
        EXPECT_EQ(Alpha(plain, size, size / 2, size / 2), 255);
        EXPECT_EQ(Alpha(plain, size, size / 2, 2 * size / 100 + 2), 255) << "the square reaches near the edge";
    }
}

// Every size is the same picture: the 512-pixel icon averaged down to 64 pixels matches the
// 64-pixel one (a shape left in pixels rather than scaled would show up here).
TEST(GameIcon, EverySizeIsTheSamePicture) {
    const int small = 64, large = 512, block = large / small;
    for (bool maskable : {false, true}) {
        SCOPED_TRACE(maskable ? "maskable" : "plain");
        std::vector<uint8_t> a = GameIcon::Pixels(small, maskable), b = GameIcon::Pixels(large, maskable);
        double difference = 0.0;
        for (int y = 0; y < small; ++y) {
            for (int x = 0; x < small; ++x) {
                for (int c = 0; c < 4; ++c) {
                    double sum = 0.0;
                    for (int dy = 0; dy < block; ++dy)
                        for (int dx = 0; dx < block; ++dx)
                            sum += b[(static_cast<size_t>(y * block + dy) * large + static_cast<size_t>(x * block + dx)) * 4 + c];
                    difference += std::abs(sum / (block * block) - a[(static_cast<size_t>(y) * small + x) * 4 + c]);
                }
            }
        }
        EXPECT_LT(difference / (small * small * 4), 6.0) << "mean difference per channel, of 255";
    }
}

} // namespace
} // namespace bf
