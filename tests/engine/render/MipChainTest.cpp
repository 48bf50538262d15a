#include "engine/render/MipChain.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace bf {
namespace {

TEST(MipChainTest, HalvesDownToOnePixel) {
    std::vector<uint8_t> pixels(8 * 8 * 4, 200);
    auto levels = MipChain::Build(pixels.data(), 8, 4);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].size(), 4u * 4u * 4u);
    EXPECT_EQ(levels[1].size(), 2u * 2u * 4u);
    ASSERT_EQ(levels[2].size(), 4u);
    EXPECT_EQ(levels[2][0], 200);
    EXPECT_TRUE(MipChain::Build(pixels.data(), 1, 4).empty());
}

// The rounding of the GL driver's own generation (row pairs, then the rows): a plain rounded
// mean of the four differs in the last bit, and pictures would change.
TEST(MipChainTest, RoundsRowPairsThenRows) {
    struct Case {
        uint8_t bottomLeft, bottomRight, topLeft, topRight, expected;
    };
    const Case cases[] = {
        {41, 242, 171, 91, 137},  // plain mean rounds to 136
        {14, 33, 24, 105, 45},    // 44
        {168, 177, 230, 230, 202}, // 201
        {0, 1, 0, 0, 1},
        {255, 255, 255, 255, 255},
        {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const uint8_t pixels[] = {c.bottomLeft, c.bottomRight, c.topLeft, c.topRight};
        auto levels = MipChain::Build(pixels, 2, 1);
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_EQ(levels[0][0], c.expected) << int(c.bottomLeft) << " " << int(c.bottomRight) << " " << int(c.topLeft) << " "
                                            << int(c.topRight);
    }
}

TEST(MipChainTest, KeepsChannelsApart) {
    // Two RGBA pixels over two: red only on the left, alpha only on the right.
    const uint8_t pixels[] = {255, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 255};
    auto levels = MipChain::Build(pixels, 2, 4);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0], (std::vector<uint8_t>{128, 0, 0, 128}));
}

TEST(MipChainTest, RefusesSizesThatDoNotHalve) {
    std::vector<uint8_t> pixels(12 * 12, 0);
    for (int size : {0, -4, 3, 12})
        EXPECT_THROW(MipChain::Build(pixels.data(), size, 1), std::invalid_argument) << size;
    EXPECT_THROW(MipChain::Build(pixels.data(), 4, 0), std::invalid_argument);
}

} // namespace
} // namespace bf
