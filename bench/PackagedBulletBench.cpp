// The same raw scenes as bench_PhysicsBench's pyramid and bench_GameBench's Level_16 collapse,
// stepped on Debian's packaged Bullet (libBullet*.so, scalar, the C library's trigonometry): the
// yardstick for our own build of Bullet. The one program that links the packaged library.
// Level_16's bodies come from the file bench_GameBench leaves in the build folder.
#include "RawBullet.h"

#include <benchmark/benchmark.h>

namespace {

void PackagedPyramid(benchmark::State& state) {
    raw::Scene scene = raw::Pyramid();
    state.SetLabel("pyramid_1240_awake_discrete");
    for (auto _ : state)
        state.counters["height_sum"] = raw::Step(state, scene);
    state.counters["time_per_step"] =
        benchmark::Counter(static_cast<double>(scene.steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void PackagedLevel16Collapse(benchmark::State& state) {
    raw::Scene scene;
    if (!raw::Load(raw::Level16Path(BF_BENCH_DIR), scene)) {
        state.SkipWithError("no Level_16 bodies: run bench_GameBench --benchmark_filter=RawBullet first");
        return;
    }
    for (auto _ : state)
        state.counters["height_sum"] = raw::Step(state, scene);
    state.counters["bodies"] = static_cast<double>(scene.bodies.size());
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(scene.steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(PackagedPyramid)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(PackagedLevel16Collapse)->Unit(benchmark::kMillisecond)->Iterations(3);
