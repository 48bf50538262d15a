// The same scenes stepped through the engine's physics facade and through Bullet directly, so
// that the facade's own cost (transform sync, pose write-back, contact diffing) shows as a ratio.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include "RawBullet.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The first body of every scene is the ground.
raw::Scene WithGround(int steps) {
    raw::Scene scene = raw::Pyramid();
    scene.bodies.resize(1);
    scene.steps = steps;
    scene.ccd = true;
    scene.neverSleep = false;
    return scene;
}

raw::Body Box(float x, float y, float z, bool kinematic) {
    raw::Body box;
    box.position = btVector3(x, y, z);
    box.kinematic = kinematic;
    box.mass = kinematic ? 0.0f : 1.0f;
    return box;
}

// A wall 50 wide and 20 high of 1-unit blocks; the top two rows (10%) are loose.
raw::Scene Wall() {
    raw::Scene scene = WithGround(100);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 50; ++x)
            scene.bodies.push_back(Box(static_cast<float>(x) - 25.0f, 0.5f + static_cast<float>(y), 0.0f, y < 18));
    return scene;
}

// Loose blocks stacked with small gaps, dropped onto the ground to settle.
raw::Scene Pile(int width, int depth, int height, int steps) {
    raw::Scene scene = WithGround(steps);
    for (int y = 0; y < height; ++y)
        for (int z = 0; z < depth; ++z)
            for (int x = 0; x < width; ++x)
                scene.bodies.push_back(Box(static_cast<float>(x) * 1.1f, 0.55f + static_cast<float>(y) * 1.1f, static_cast<float>(z) * 1.1f, false));
    return scene;
}

raw::Scene Make(int which) {
    switch (which) {
    case 0: return Wall();
    case 1: return Pile(10, 10, 10, 100);
    case 2: return Pile(25, 20, 10, 50);
    default: return raw::Pyramid();
    }
}

const char* Name(int which) {
    static const char* names[] = {"wall_1000_10pct_dynamic", "settle_1000_dynamic", "settle_5000_dynamic",
                                  "pyramid_1240_awake_discrete"};
    return names[which];
}

void RawBullet(benchmark::State& state) {
    raw::Scene scene = Make(static_cast<int>(state.range(0)));
    state.SetLabel(Name(static_cast<int>(state.range(0))));
    for (auto _ : state)
        state.counters["height_sum"] = raw::Step(state, scene);
    state.counters["time_per_step"] =
        benchmark::Counter(static_cast<double>(scene.steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Facade(benchmark::State& state) {
    raw::Scene scene = Make(static_cast<int>(state.range(0)));
    state.SetLabel(Name(static_cast<int>(state.range(0))));
    bf::Log::SetEcho(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<bf::Engine>();
        std::vector<bf::Transform*> transforms;
        std::vector<bf::Rigidbody*> loose;
        engine->BeginBuild(); // as a scene file is built: fields first, then the components wake
        for (const raw::Body& b : scene.bodies) {
            bf::GameObject* go = bf::GameObject::Create(b.mass > 0 || b.kinematic ? "Box" : "Ground");
            go->transform().SetPosition(glm::vec3(b.position.x(), b.position.y(), b.position.z()));
            go->AddComponent<bf::BoxCollider>()->SetSize(2.0f * glm::vec3(b.half.x(), b.half.y(), b.half.z()));
            if (b.mass == 0 && !b.kinematic)
                continue; // the ground: a collider alone
            auto* body = go->AddComponent<bf::Rigidbody>();
            body->SetKinematic(b.kinematic);
            if (!scene.ccd)
                body->SetCollisionDetectionMode(bf::CollisionDetectionMode::Discrete);
            if (!b.kinematic) {
                loose.push_back(body);
                transforms.push_back(&go->transform());
            }
        }
        engine->EndBuild();
        bf::PhysicsWorld& world = bf::PhysicsWorld::Get();
        state.ResumeTiming();

        for (int i = 0; i < scene.steps; ++i) {
            if (scene.neverSleep) // the facade has no never-sleep flag; a wake-up each step is the same
                for (bf::Rigidbody* body : loose)
                    body->WakeUp();
            world.FixedStep(scene.dt);
        }

        state.PauseTiming();
        double heights = 0.0;
        for (bf::Transform* t : transforms)
            heights += t->position().y;
        state.counters["height_sum"] = heights;
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["time_per_step"] =
        benchmark::Counter(static_cast<double>(scene.steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

// Interleaved so that both sides see the same machine state.
BENCHMARK(RawBullet)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Facade)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RawBullet)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Facade)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RawBullet)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Facade)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RawBullet)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Facade)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(2);
