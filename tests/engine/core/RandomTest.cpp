// The shared generator must give the same numbers for a seed on every standard library: the
// pinned values below follow from mt19937_64 and the documented distributions alone (they were
// worked out by an independent implementation of both, not read back from this one).
#include "engine/core/Distribution.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

using namespace bf;

namespace {

TEST(Random, EngineIsTheStandardsMersenneTwister64) {
    std::mt19937_64 engine; // default seed 5489
    engine.discard(9999);
    EXPECT_EQ(engine(), 9981545732273789042ull) << "the standard's check value for mt19937_64";
}

TEST(Random, ASeedGivesPinnedNumbers) {
    Random::InitState(42);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i)
        ints.push_back(Random::Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{75, 63, 75, 13, 90, 9}));
    EXPECT_EQ(Random::Range(-1.0f, 1.0f), 0.1491406112909317f);
    EXPECT_EQ(Random::Range(-1.0f, 1.0f), -0.25422459840774536f);
    EXPECT_EQ(Random::Range(-1.0f, 1.0f), -0.4522517919540405f);
    // The widest span there is: 2^32 - 1 whole numbers.
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), -471282977);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), -2094300052);
}

TEST(Random, EmptyRangesGiveTheirLowEnd) {
    Random::InitState(1);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Distribution, ThirtyTwoBitEnginesGiveTwoCallsPerWordHighFirst) {
    std::mt19937 engine; // first outputs 3499211612, 581869302
    EXPECT_EQ(Distribution::Unit(engine), 0.8147236919345978);
}

TEST(Distribution, UnitStaysBelowOne) {
    EXPECT_EQ(Distribution::UnitFromWord(0), 0.0);
    EXPECT_LT(Distribution::UnitFromWord(~0ull), 1.0);
    EXPECT_EQ(Distribution::UnitFromWord(~0ull), 1.0 - 0x1.0p-53);
}

// Words played back in order, to steer the rejection step.
struct FixedWords {
    using result_type = uint64_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return ~0ull; }
    std::vector<uint64_t> words;
    size_t next = 0;
    result_type operator()() { return words.at(next++); }
};

TEST(Distribution, BelowRejectsTheLowProductsThatWouldFavourSomeResults) {
    constexpr uint32_t bound = 3'000'000'000u; // 2^32 mod bound = 1'294'967'296: a wide rejection band
    // A high half of 0 lands in the band and is drawn again; 2^32 - 1 lands just on its edge.
    FixedWords engine{{0, 0xffffffffull << 32}};
    EXPECT_EQ(Distribution::Below(engine, bound), bound - 1);
    EXPECT_EQ(engine.next, 2u);
    FixedWords once{{0x80000000ull << 32}};
    EXPECT_EQ(Distribution::Below(once, 3), 1u) << "the high half times the bound, shifted down";
    EXPECT_EQ(Distribution::Below(once, 0), 0u);
}

} // namespace
