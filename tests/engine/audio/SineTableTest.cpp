// The synthesiser's oscillator against the true sine: interpolation between 4,096 steps is
// off by at most h^2/8 (h = 2 pi / 4096), about 3e-7, plus the floats' own rounding (table
// entries, angles and the interpolation itself, about 1e-7 together).
#include "engine/audio/SineTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace bf;

namespace {

TEST(SineTable, FollowsTheSineOverAWholeTurnAndBeyond) {
    double worst = 0.0;
    for (int i = -20000; i <= 20000; ++i) {
        float phase = static_cast<float>(i) * 0.000137f; // several turns both ways, off the steps
        double truth = std::sin(2.0 * std::numbers::pi * static_cast<double>(phase));
        worst = std::max(worst, std::fabs(SineTable::Shared().At(phase) - truth));
    }
    EXPECT_LT(worst, 4.5e-7);
}

TEST(SineTable, QuarterTurnsAndWholeTurns) {
    EXPECT_EQ(SineTable::Shared().At(0.0f), 0.0f);
    EXPECT_EQ(SineTable::Shared().At(0.25f), 1.0f);
    EXPECT_EQ(SineTable::Shared().At(0.75f), -1.0f);
    EXPECT_EQ(SineTable::Shared().At(1.25f), SineTable::Shared().At(0.25f));
    EXPECT_EQ(SineTable::Shared().At(-0.25f), -1.0f);
    EXPECT_NEAR(SineTable::Shared().At(0.99999994f), 0.0f, 1e-6f); // the last float below a turn
}

} // namespace
