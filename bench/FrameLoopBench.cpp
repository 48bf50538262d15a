#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <benchmark/benchmark.h>

using namespace bf;

namespace {

class Spinner : public Behaviour {
public:
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
    void LateUpdate() override { angle *= 0.5f; }
};

// One frame of the loop with N behaviours that each get Update and LateUpdate.
void FrameWithBehaviours(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    for (int i = 0; i < count; ++i)
        GameObject::Create("spinner")->AddComponent<Spinner>();
    engine.Frame();
    for (auto _ : state)
        engine.Frame();
    // Seconds per callback (shown with an SI prefix, e.g. "9.8n").
    state.counters["per_callback"] = benchmark::Counter(
        count * 2.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(FrameWithBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);
