#pragma once

#include <cstdint>
#include <random>

namespace bf {

/// The one shared random generator; seed it for repeatable runs. Its engine (mt19937_64) and
/// its distributions (`Distribution`) are defined bit for bit, so a seed gives the same numbers
/// with every compiler and standard library.
class Random {
public:
    static void InitState(uint32_t seed);
    /// A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A number in [min, max]; min when the range is empty.
    static float Range(float min, float max);
    /// A number in [0, 1].
    static float value();
    /// The engine itself, for code that draws through `Distribution`.
    static std::mt19937_64& Generator();
};

} // namespace bf
