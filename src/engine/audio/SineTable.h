#pragma once

#include <array>

namespace bf {

/// The synthesiser's oscillator: one period of a sine in a table of 4,096 steps, read with
/// linear interpolation (off by less than 5e-7, far below hearing). Cheaper per sample than a
/// sine, and the same samples on every build (the table is made with StableMath).
class SineTable {
public:
    /// The one table, made on first use.
    static const SineTable& Shared();

    /// sin(2 pi phase); the whole turns of `phase` are dropped. Inline: it runs once a sample.
    float At(float phase) const {
        float position = phase * static_cast<float>(cSteps);
        int whole = static_cast<int>(position); // toward zero ...
        if (static_cast<float>(whole) > position)
            --whole; // ... and down below zero
        float fraction = position - static_cast<float>(whole);
        int index = whole & (cSteps - 1);
        return mValues[index] + (mValues[index + 1] - mValues[index]) * fraction;
    }

private:
    static constexpr int cSteps = 4096; // a power of two: a mask drops the whole turns
    SineTable();
    // One more entry than steps, so the step after the last reads the first value again.
    std::array<float, cSteps + 1> mValues{};
};

} // namespace bf
