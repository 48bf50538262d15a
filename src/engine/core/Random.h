#pragma once

#include <cstdint>
#include <random>

namespace bf {

/// The one shared random generator; seed it for repeatable runs.
class Random {
public:
    static void InitState(uint32_t seed);
    /// A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A number in [min, max].
    static float Range(float min, float max);
    /// A number in [0, 1].
    static float value();
    static std::mt19937& Generator();
};

} // namespace bf
