#pragma once

#include <cstdint>
#include <limits>

namespace bf {

/// Numbers of a given range from a random engine's raw words. The standard library's
/// distributions are left to each library to define, so one seed would give other numbers on
/// other builds; these are defined here, bit for bit:
/// - a 64-bit word is one call of a 64-bit engine, or two calls of a 32-bit one, high half first;
/// - a 32-bit word is the high half of a 64-bit word;
/// - `Below(n)` is Lemire's multiply-and-reject method on 32-bit words (exactly uniform);
/// - `Unit()` is the top 53 bits of a 64-bit word times 2^-53, in [0, 1).
class Distribution {
public:
    /// One 64-bit word from an engine whose outputs span 32 or 64 bits.
    template <typename Engine>
    static uint64_t Word64(Engine& engine) {
        static_assert(Engine::min() == 0, "the engine's words must start at 0");
        if constexpr (Engine::max() == std::numeric_limits<uint64_t>::max()) {
            return static_cast<uint64_t>(engine());
        } else {
            static_assert(Engine::max() == std::numeric_limits<uint32_t>::max(), "32- or 64-bit engines only");
            uint64_t high = static_cast<uint64_t>(engine());
            uint64_t low = static_cast<uint64_t>(engine());
            return (high << 32) | low;
        }
    }

    /// A whole number in [0, bound); 0 when `bound` is 0.
    template <typename Engine>
    static uint32_t Below(Engine& engine, uint32_t bound) {
        if (bound == 0)
            return 0;
        auto draw = [&engine, bound] { return static_cast<uint64_t>(Word64(engine) >> 32) * bound; };
        uint64_t product = draw();
        auto low = static_cast<uint32_t>(product);
        if (low < bound) {
            // 2^32 mod bound: the low products below it would favour some results.
            uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
            while (low < threshold) {
                product = draw();
                low = static_cast<uint32_t>(product);
            }
        }
        return static_cast<uint32_t>(product >> 32);
    }

    /// A number in [0, 1) with 53 random bits.
    template <typename Engine>
    static double Unit(Engine& engine) {
        return UnitFromWord(Word64(engine));
    }

    /// The [0, 1) number of one 64-bit word: its top 53 bits times 2^-53.
    static double UnitFromWord(uint64_t word) { return static_cast<double>(word >> 11) * 0x1.0p-53; }
};

} // namespace bf
