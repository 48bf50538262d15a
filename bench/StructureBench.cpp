#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "structure/HitBox.h"
#include "structure/HitBoxContrller.h"
#include "structure/ModelContrller.h"
#include "structure/SceneryLook.h"
#include "structure/SceneryMesh.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace bf;

namespace {

constexpr int cGroupSize = 100;

// A standing structure of `count` fixed blocks in groups of 100 (walls 10 wide, 10 high), so
// nine blocks in ten rest on others and run their group's check every frame.
struct Structure {
    explicit Structure(int count) {
        Log::SetEcho(false);
        PhysicsWorld::Get();
        GameObject* root = GameObject::Create("Structure");
        model = root->AddComponent<ModelContrller>();
        for (int g = 0; g < count / cGroupSize; ++g) {
            GameObject* groupObject = GameObject::Create("Group");
            groupObject->transform().SetParent(&root->transform());
            auto* group = groupObject->AddComponent<HitBoxContrller>();
            group->mModelContrller = model;
            model->mHitBoxContrller.emplace_back(group);
            for (int i = 0; i < cGroupSize; ++i) {
                GameObject* go = GameObject::Create("Block");
                go->transform().SetParent(&groupObject->transform());
                go->transform().SetPosition(glm::vec3(static_cast<float>(g * 12 + i % 10), 0.5f + static_cast<float>(i / 10), 0.0f));
                go->AddComponent<BoxCollider>();
                go->AddComponent<Rigidbody>()->SetKinematic(true);
                auto* block = go->AddComponent<HitBox>();
                block->SetEnabled(false);
                group->mHitbox.emplace_back(block);
                model->mHitbox.emplace_back(block);
                blocks.push_back(block);
            }
        }
        engine.Frame(); // starts: the structure switches the blocks on, they find their supporters
        engine.Frame();
    }

    // The frame loop would run the step itself; here only the step is timed.
    void StopSettling() {
        for (HitBox* block : blocks)
            block->SetEnabled(false);
    }

    Engine engine;
    ModelContrller* model = nullptr;
    std::vector<HitBox*> blocks;
};

// The after-update phase of one frame: the structure's pass over its blocks (each block's
// settling step and its group checks). The frame before it runs the pass too, untimed.
void AfterUpdate(benchmark::State& state) {
    Structure s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.engine.Frame();
        auto start = std::chrono::steady_clock::now();
        s.model->Settling().Run();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (s.model->mHitbox.size() != s.blocks.size() || s.model->Settling().size() != s.blocks.size())
        state.SkipWithError("the structure came down");
    state.SetComplexityN(state.range(0));
    state.counters["per_block"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same phase as each block's own settling step, one after the other (the step a block
// not under a structure takes).
void AfterUpdatePerBlock(benchmark::State& state) {
    Structure s(static_cast<int>(state.range(0)));
    s.StopSettling();
    for (auto _ : state) {
        s.engine.Frame(); // a new frame: kept counts are taken afresh
        auto start = std::chrono::steady_clock::now();
        for (HitBox* block : s.blocks)
            block->CheckSupported();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (s.model->mHitbox.size() != s.blocks.size())
        state.SkipWithError("the structure came down");
    state.SetComplexityN(state.range(0));
    state.counters["per_block"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same step counting every group afresh at every check, as a plain count would.
void AfterUpdateCountingEveryCheck(benchmark::State& state) {
    Structure s(static_cast<int>(state.range(0)));
    s.StopSettling();
    for (auto _ : state) {
        s.engine.Frame();
        auto start = std::chrono::steady_clock::now();
        for (HitBox* block : s.blocks) {
            if (HitBoxContrller* group = block->mHitBoxContrller.get())
                group->MarkCountDirty();
            block->CheckSupported();
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetComplexityN(state.range(0));
}

// A whole frame of a structure that stands untouched: fixed steps, every block's settling
// step and the rest of the loop. Standing blocks should cost next to nothing.
void IdleFrame(benchmark::State& state) {
    Structure s(static_cast<int>(state.range(0)));
    for (int i = 0; i < 150; ++i) // past the point where Bullet lets still bodies sleep
        s.engine.Frame();
    for (auto _ : state)
        s.engine.Frame();
    if (s.model->mHitbox.size() != s.blocks.size())
        state.SkipWithError("the structure came down");
    int sleeping = 0;
    for (HitBox* block : s.blocks)
        sleeping += block->mRigidbody->IsSleeping() ? 1 : 0;
    state.counters["sleeping_blocks"] = sleeping;
    state.SetComplexityN(state.range(0));
}

// A level's start at this size: the blocks are made and put in the world, and in the first two
// frames each one starts and casts its probes for what it rests on. Growth should be linear.
void LevelStart(benchmark::State& state) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto s = std::make_unique<Structure>(static_cast<int>(state.range(0)));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (s->model->mHitbox.size() != s->blocks.size())
            state.SkipWithError("the structure came down");
    }
    state.SetComplexityN(state.range(0));
}

// The frames right after a level's start, while Bullet takes the new blocks into its fixed
// tree: the whole of the next `cFrames` frames, and the slowest of them.
void FramesAfterStart(benchmark::State& state) {
    constexpr int cFrames = 10;
    double slowest = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Structure>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < cFrames; ++i) {
            auto start = std::chrono::steady_clock::now();
            s->engine.Frame();
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        state.PauseTiming();
        if (s->model->mHitbox.size() != s->blocks.size())
            state.SkipWithError("the structure came down");
        s.reset();
        state.ResumeTiming();
    }
    state.counters["slowest_frame_ms"] = slowest;
}

} // namespace

BENCHMARK(FramesAfterStart)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LevelStart)->Arg(1000)->Arg(5000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Complexity(benchmark::oN);
BENCHMARK(IdleFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(AfterUpdate)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(AfterUpdatePerBlock)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(AfterUpdateCountingEveryCheck)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

namespace {

// The ground and horizon of each setting, built as a level loads.
void SceneryBuild(benchmark::State& state) {
    const SceneryLook& look = *SceneryLook::Find(SceneryLook::Names()[static_cast<size_t>(state.range(0))]);
    for (auto _ : state) {
        MeshData mesh = SceneryMesh::Build(look, 42u);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.SetLabel(look.name);
}

} // namespace

BENCHMARK(SceneryBuild)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
