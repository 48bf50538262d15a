#include "engine/core/Random.h"

#include "engine/core/Distribution.h"

namespace bf {

std::mt19937_64& Random::Generator() {
    static std::mt19937_64 generator(0);
    return generator;
}

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Distribution::Below(Generator(), span)));
}

float Random::Range(float min, float max) {
    if (max <= min)
        return min;
    // In double, so the float result can only round towards an end, never past one.
    double unit = Distribution::Unit(Generator());
    return static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * unit);
}

float Random::value() { return Range(0.0f, 1.0f); }

} // namespace bf
