// The same scenes stepped through the engine's physics facade and through Bullet directly, so
// that the facade's own cost (transform sync, pose write-back, contact diffing) shows as a ratio.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float cDt = 0.02f;

struct BoxSpec {
    btVector3 position;
    bool kinematic;
};

struct Scene {
    std::vector<BoxSpec> boxes;
    int steps;
    float half = 0.5f;     // half size of every box
    bool neverSleep = false;
    bool discrete = false; // no swept tests
};

// A wall 50 wide and 20 high of 1-unit blocks; the top two rows (10%) are loose.
Scene Wall() {
    Scene scene{{}, 100};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 50; ++x)
            scene.boxes.push_back({btVector3(static_cast<float>(x) - 25.0f, 0.5f + static_cast<float>(y), 0.0f), y < 18});
    return scene;
}

// Loose blocks stacked with small gaps, dropped onto the ground to settle.
Scene Pile(int width, int depth, int height, int steps) {
    Scene scene{{}, steps};
    for (int y = 0; y < height; ++y)
        for (int z = 0; z < depth; ++z)
            for (int x = 0; x < width; ++x)
                scene.boxes.push_back({btVector3(static_cast<float>(x) * 1.1f, 0.55f + static_cast<float>(y) * 1.1f,
                                                 static_cast<float>(z) * 1.1f), false});
    return scene;
}

// A pyramid of 2 m boxes, 15 layers from 15 × 15 down to one (1,240 boxes), each layer resting
// half a metre above the one below, offset by half a box on odd layers: everything falls and
// stays awake, with discrete collision, so the step is all the solver's work.
Scene Pyramid() {
    constexpr int cLayers = 15;
    constexpr float cSize = 2.0f;
    constexpr float cGap = 0.5f;
    Scene scene{{}, 60, cSize * 0.5f, true, true};
    for (int layer = 0; layer < cLayers; ++layer) {
        int count = cLayers - layer;
        float offset = -0.5f * cSize * static_cast<float>(count - 1);
        for (int z = 0; z < count; ++z)
            for (int x = 0; x < count; ++x)
                scene.boxes.push_back({btVector3(offset + cSize * static_cast<float>(x), cSize * 0.5f + (cSize + cGap) * static_cast<float>(layer),
                                                 offset + cSize * static_cast<float>(z)),
                                       false});
    }
    return scene;
}

Scene Make(int which) {
    switch (which) {
    case 0: return Wall();
    case 1: return Pile(10, 10, 10, 100);
    case 2: return Pile(25, 20, 10, 50);
    default: return Pyramid();
    }
}

const char* Name(int which) {
    static const char* names[] = {"wall_1000_10pct_dynamic", "settle_1000_dynamic", "settle_5000_dynamic",
                                  "pyramid_1240_awake_discrete"};
    return names[which];
}

float AngularDamping() { return 1.0f - std::pow(1.0f + 0.05f * cDt, -1.0f / cDt); }

void RawBullet(benchmark::State& state) {
    Scene scene = Make(static_cast<int>(state.range(0)));
    state.SetLabel(Name(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
        btBoxShape groundShape(btVector3(100, 0.5f, 100));
        btBoxShape boxShape(btVector3(scene.half, scene.half, scene.half));
        std::vector<std::unique_ptr<btDefaultMotionState>> states;
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        auto add = [&](btCollisionShape* shape, const btVector3& at, float mass, bool kinematic) {
            states.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
            btVector3 inertia(0, 0, 0);
            if (mass > 0)
                shape->calculateLocalInertia(mass, inertia);
            bodies.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, states.back().get(), shape, inertia)));
            btRigidBody& body = *bodies.back();
            // A kinematic body that Bullet moves with velocity must not carry the static flag
            // that a zero mass sets, or it never enters the list of moving bodies.
            if (kinematic)
                body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                       btCollisionObject::CF_KINEMATIC_OBJECT);
            if (mass > 0) {
                body.setDamping(0.0f, AngularDamping());
                if (!scene.discrete) {
                    body.setCcdMotionThreshold(scene.half);
                    body.setCcdSweptSphereRadius(scene.half * 0.9f);
                }
                if (scene.neverSleep)
                    body.forceActivationState(DISABLE_DEACTIVATION);
            }
            world.addRigidBody(&body);
        };
        add(&groundShape, btVector3(0, -0.5f, 0), 0.0f, false);
        for (const BoxSpec& box : scene.boxes)
            add(&boxShape, box.position, box.kinematic ? 0.0f : 1.0f, box.kinematic);
        state.ResumeTiming();

        for (int i = 0; i < scene.steps; ++i)
            world.stepSimulation(cDt, 0, cDt);

        state.PauseTiming();
        double heights = 0.0;
        for (auto& body : bodies)
            heights += body->getWorldTransform().getOrigin().y();
        state.counters["height_sum"] = heights;
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
        bodies.clear();
        state.ResumeTiming();
    }
    state.counters["time_per_step"] =
        benchmark::Counter(static_cast<double>(scene.steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Facade(benchmark::State& state) {
    Scene scene = Make(static_cast<int>(state.range(0)));
    state.SetLabel(Name(static_cast<int>(state.range(0))));
    bf::Log::SetEcho(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<bf::Engine>();
        std::vector<bf::Transform*> transforms;
        std::vector<bf::Rigidbody*> loose;
        engine->BeginBuild(); // as a scene file is built: fields first, then the components wake
        bf::GameObject* ground = bf::GameObject::Create("Ground");
        ground->transform().SetPosition(glm::vec3(0, -0.5f, 0));
        ground->AddComponent<bf::BoxCollider>()->SetSize(glm::vec3(200, 1, 200));
        for (const BoxSpec& box : scene.boxes) {
            bf::GameObject* go = bf::GameObject::Create("Box");
            go->transform().SetPosition(glm::vec3(box.position.x(), box.position.y(), box.position.z()));
            go->AddComponent<bf::BoxCollider>()->SetSize(glm::vec3(2.0f * scene.half));
            auto* body = go->AddComponent<bf::Rigidbody>();
            body->SetKinematic(box.kinematic);
            if (scene.discrete)
                body->SetCollisionDetectionMode(bf::CollisionDetectionMode::Discrete);
            if (!box.kinematic)
                loose.push_back(body);
            transforms.push_back(&go->transform());
        }
        engine->EndBuild();
        bf::PhysicsWorld& world = bf::PhysicsWorld::Get();
        state.ResumeTiming();

        for (int i = 0; i < scene.steps; ++i) {
            if (scene.neverSleep) // the facade has no never-sleep flag; a wake-up each step is the same
                for (bf::Rigidbody* body : loose)
                    body->WakeUp();
            world.FixedStep(cDt);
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
