// Our elementary functions against the C library's, per call, over the arguments the game and
// Bullet give them (angles of a few turns, ratios in [-1, 1], damping factors near 1).
#include "engine/core/StableMath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int cCount = 4096;

std::vector<float> Arguments(float low, float high) {
    std::vector<float> values(cCount);
    uint32_t state = 12345;
    for (float& v : values) {
        state = state * 1664525u + 1013904223u;
        v = low + (high - low) * static_cast<float>(state >> 8) * 0x1p-24f;
    }
    return values;
}

// Every call of a row's loop; both sides are called through a pointer, so neither is inlined.
template <typename Call>
void Calls(benchmark::State& state, Call call) {
    for (auto _ : state)
        for (int i = 0; i < cCount; ++i)
            benchmark::DoNotOptimize(call(i));
    state.SetItemsProcessed(state.iterations() * cCount);
}

void Unary(benchmark::State& state, float (*op)(float), float low, float high) {
    std::vector<float> args = Arguments(low, high);
    Calls(state, [&](int i) { return op(args[i]); });
}

void Binary(benchmark::State& state, float (*op)(float, float), float low, float high, float low2, float high2) {
    std::vector<float> a = Arguments(low, high);
    std::vector<float> b = Arguments(low2, high2);
    Calls(state, [&](int i) { return op(a[i], b[(i * 7) % cCount]); });
}

float CSin(float x) { return std::sin(x); }
float CCos(float x) { return std::cos(x); }
float CTan(float x) { return std::tan(x); }
float CAsin(float x) { return std::asin(x); }
float CAcos(float x) { return std::acos(x); }
float CAtan(float x) { return std::atan(x); }
float CExp(float x) { return std::exp(x); }
float CLog(float x) { return std::log(x); }
float CAtan2(float y, float x) { return std::atan2(y, x); }
float CPow(float x, float y) { return std::pow(x, y); }

} // namespace

// Side by side: each of ours next to the C library's, on the same arguments.
BENCHMARK_CAPTURE(Unary, Sin, bf::StableMath::Sin, -10.0f, 10.0f);
BENCHMARK_CAPTURE(Unary, sinf, CSin, -10.0f, 10.0f);
BENCHMARK_CAPTURE(Unary, Cos, bf::StableMath::Cos, -10.0f, 10.0f);
BENCHMARK_CAPTURE(Unary, cosf, CCos, -10.0f, 10.0f);
BENCHMARK_CAPTURE(Unary, Tan, bf::StableMath::Tan, -1.5f, 1.5f);
BENCHMARK_CAPTURE(Unary, tanf, CTan, -1.5f, 1.5f);
BENCHMARK_CAPTURE(Unary, SinHuge, bf::StableMath::Sin, 1e7f, 1e30f);
BENCHMARK_CAPTURE(Unary, sinfHuge, CSin, 1e7f, 1e30f);
BENCHMARK_CAPTURE(Unary, Asin, bf::StableMath::Asin, -1.0f, 1.0f);
BENCHMARK_CAPTURE(Unary, asinf, CAsin, -1.0f, 1.0f);
BENCHMARK_CAPTURE(Unary, Acos, bf::StableMath::Acos, -1.0f, 1.0f);
BENCHMARK_CAPTURE(Unary, acosf, CAcos, -1.0f, 1.0f);
BENCHMARK_CAPTURE(Unary, Atan, bf::StableMath::Atan, -10.0f, 10.0f);
BENCHMARK_CAPTURE(Unary, atanf, CAtan, -10.0f, 10.0f);
BENCHMARK_CAPTURE(Binary, Atan2, bf::StableMath::Atan2, -10.0f, 10.0f, -10.0f, 10.0f);
BENCHMARK_CAPTURE(Binary, atan2f, CAtan2, -10.0f, 10.0f, -10.0f, 10.0f);
BENCHMARK_CAPTURE(Unary, Exp, bf::StableMath::Exp, -20.0f, 20.0f);
BENCHMARK_CAPTURE(Unary, expf, CExp, -20.0f, 20.0f);
BENCHMARK_CAPTURE(Unary, Log, bf::StableMath::Log, 0.001f, 1000.0f);
BENCHMARK_CAPTURE(Unary, logf, CLog, 0.001f, 1000.0f);
BENCHMARK_CAPTURE(Binary, Pow, bf::StableMath::Pow, 0.9f, 1.0f, 0.001f, 0.05f);
BENCHMARK_CAPTURE(Binary, powf, CPow, 0.9f, 1.0f, 0.001f, 0.05f);
