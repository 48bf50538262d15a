// Every float through each one-argument function of ours, against the true value rounded to
// float (worked out in long double). Minutes, not seconds, so a benchmark run by hand, not a
// test: BF_EVERY_FLOAT=1 taskset -c 5-7 bench_StableMathExhaustiveBench (three threads). A row fails when one
// result is wrong; `unsure` counts arguments whose true value lies so near a midpoint between
// two floats that long double cannot tell the side (each to be settled by hand).
#include "engine/core/StableMath.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int cThreads = 3;
constexpr uint64_t cBlock = 1 << 16;

struct Tally {
    std::atomic<uint64_t> wrong{0}, unsure{0};
    std::mutex mutex;
    std::vector<uint32_t> wrongArguments; // the first cListed of them
};

constexpr size_t cListed = 200;

float FromBits(uint32_t bits) { return __builtin_bit_cast(float, bits); }
uint32_t ToBits(float x) { return __builtin_bit_cast(uint32_t, x); }

// Whether the long double t lies too near a midpoint between the floats around it to round
// with certainty (its own error is a unit or so in its last place).
bool NearAMidpoint(long double t) {
    float f = static_cast<float>(t);
    if (!std::isfinite(f) || t == 0.0L)
        return false;
    long double below = std::nextafter(f, -INFINITY), above = std::nextafter(f, INFINITY);
    long double mid = t < f ? (f + below) / 2.0L : (f + above) / 2.0L;
    return std::fabs(t - mid) <= std::fabs(t) * 0x1p-60L;
}

void Check(uint32_t first, uint32_t last, float (*ours)(float), long double (*truth)(long double), Tally& tally) {
    uint64_t wrong = 0, unsure = 0;
    for (uint64_t bits = first; bits <= last; ++bits) {
        float x = FromBits(static_cast<uint32_t>(bits));
        float got = ours(x);
        long double t = truth(x);
        float expected = static_cast<float>(t);
        bool same = ToBits(got) == ToBits(expected) || (std::isnan(got) && std::isnan(expected));
        if (!same) {
            ++wrong;
            std::lock_guard<std::mutex> lock(tally.mutex);
            if (tally.wrongArguments.size() < cListed)
                tally.wrongArguments.push_back(static_cast<uint32_t>(bits));
        } else if (NearAMidpoint(t)) {
            ++unsure;
        }
    }
    tally.wrong += wrong;
    tally.unsure += unsure;
}

void Exhaustive(benchmark::State& state, float (*ours)(float), long double (*truth)(long double)) {
    for (auto _ : state) {
        Tally tally;
        std::atomic<uint64_t> next{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < cThreads; ++t)
            threads.emplace_back([&] {
                for (uint64_t start; (start = next.fetch_add(cBlock)) < (uint64_t(1) << 32);)
                    Check(static_cast<uint32_t>(start), static_cast<uint32_t>(start + cBlock - 1), ours, truth, tally);
            });
        for (std::thread& thread : threads)
            thread.join();
        state.counters["wrong"] = static_cast<double>(tally.wrong);
        state.counters["unsure"] = static_cast<double>(tally.unsure);
        if (tally.wrong != 0) {
            // As {argument, true result} bits, sorted, ready for a table of hard cases.
            std::sort(tally.wrongArguments.begin(), tally.wrongArguments.end());
            for (uint32_t bits : tally.wrongArguments) {
                float x = FromBits(bits);
                std::printf("{0x%08x, 0x%08x}, // %a: ours %a\n", bits, ToBits(static_cast<float>(truth(x))), x, ours(x));
            }
            state.SkipWithError("a result is not correctly rounded");
        }
    }
}

// pow has two arguments, too many floats for all: 40 million random pairs (x in [2^-8, 256],
// y in [-15, 15], a fixed seed) against the true value.
void PowSample(benchmark::State& state) {
    for (auto _ : state) {
        std::atomic<uint64_t> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < cThreads; ++t)
            threads.emplace_back([&wrong, t] {
                uint32_t seed = 7 + static_cast<uint32_t>(t);
                uint64_t mine = 0;
                for (int i = 0; i < 40000000 / cThreads; ++i) {
                    seed = seed * 1664525u + 1013904223u;
                    float x = 0x1p-8f + static_cast<float>(seed >> 8) * 0x1p-16f;
                    seed = seed * 1664525u + 1013904223u;
                    float y = (static_cast<float>(seed >> 8) * 0x1p-24f - 0.5f) * 30.0f;
                    float expected = static_cast<float>(powl(x, y));
                    if (ToBits(bf::StableMath::Pow(x, y)) != ToBits(expected)) {
                        ++mine;
                        std::printf("pow(%a, %a): ours %a, true %a\n", x, y, bf::StableMath::Pow(x, y), expected);
                    }
                }
                wrong += mine;
            });
        for (std::thread& thread : threads)
            thread.join();
        state.counters["wrong"] = static_cast<double>(wrong);
        if (wrong != 0)
            state.SkipWithError("a power is not correctly rounded");
    }
}

// Registered only on request, so that a run of every benchmark program does not spend
// twenty minutes here.
[[maybe_unused]] const bool cRegistered = [] {
    if (std::getenv("BF_EVERY_FLOAT") == nullptr) {
        benchmark::RegisterBenchmark("Exhaustive/NotAskedFor", [](benchmark::State& state) {
            for (auto _ : state)
                state.SetLabel("set BF_EVERY_FLOAT=1 to check every float");
        })->Iterations(1);
        return false;
    }
    struct Function {
        const char* name;
        float (*ours)(float);
        long double (*truth)(long double);
    };
    const Function functions[] = {
        {"Exhaustive/Sin", bf::StableMath::Sin, sinl},   {"Exhaustive/Cos", bf::StableMath::Cos, cosl},
        {"Exhaustive/Tan", bf::StableMath::Tan, tanl},   {"Exhaustive/Atan", bf::StableMath::Atan, atanl},
        {"Exhaustive/Asin", bf::StableMath::Asin, asinl}, {"Exhaustive/Acos", bf::StableMath::Acos, acosl},
        {"Exhaustive/Exp", bf::StableMath::Exp, expl},   {"Exhaustive/Log", bf::StableMath::Log, logl},
    };
    for (const Function& f : functions)
        benchmark::RegisterBenchmark(f.name, Exhaustive, f.ours, f.truth)
            ->Iterations(1)
            ->Unit(benchmark::kSecond)
            ->UseRealTime();
    benchmark::RegisterBenchmark("Exhaustive/PowSample", PowSample)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
    return true;
}();

} // namespace
