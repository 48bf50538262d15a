#include "engine/core/Random.h"

namespace bf {

std::mt19937& Random::Generator() {
    static std::mt19937 generator(0);
    return generator;
}

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float min, float max) {
    if (max <= min)
        return min;
    return std::uniform_real_distribution<float>(min, max)(Generator());
}

float Random::value() { return Range(0.0f, 1.0f); }

} // namespace bf
