#include "engine/audio/SineTable.h"

#include "engine/core/StableMath.h"

#include <numbers>

namespace bf {

SineTable::SineTable() {
    // The first quarter turn, where the float angle is finest, and the rest by symmetry.
    constexpr int quarter = cSteps / 4;
    for (int i = 0; i <= quarter; ++i)
        mValues[i] = StableMath::Sin(static_cast<float>(2.0 * std::numbers::pi * i / cSteps));
    for (int i = quarter + 1; i <= 2 * quarter; ++i)
        mValues[i] = mValues[2 * quarter - i];
    for (int i = 2 * quarter + 1; i <= cSteps; ++i)
        mValues[i] = -mValues[i - 2 * quarter];
}

const SineTable& SineTable::Shared() {
    static const SineTable table;
    return table;
}

} // namespace bf
