#pragma once

// Raw Bullet worlds for the side-by-side figures: the same bodies stepped without the game. Plain
// Bullet calls only, so the one program built against Debian's packaged library
// (bench_PackagedBullet) steps exactly what the programs built against ours step.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace raw {

/// One body: a box of half extents `half` or a sphere of `radius`; mass 0 is static.
struct Body {
    bool sphere = false;
    btVector3 half{0.5f, 0.5f, 0.5f};
    float radius = 0.5f;
    btVector3 position{0.0f, 0.0f, 0.0f};
    btQuaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};
    float mass = 0.0f;
    bool kinematic = false;
};

/// Bodies and how to step them.
struct Scene {
    std::vector<Body> bodies;
    int steps = 60;
    float dt = 0.02f;
    bool ccd = true;         // swept tests for the moving bodies
    bool neverSleep = false; // every moving body stays awake
};

/// The facade's angular damping for Unity's angular drag 0.05 at this step.
inline float AngularDamping(float dt) { return 1.0f - std::pow(1.0f + 0.05f * dt, -1.0f / dt); }

/// A pyramid of 2 m boxes, 15 layers from 15 × 15 down to one (1,240 boxes), each layer resting
/// half a metre above the one below, on a ground box: everything falls and stays awake, with
/// discrete collision, so the step is all the solver's work.
inline Scene Pyramid() {
    constexpr int cLayers = 15;
    constexpr float cSize = 2.0f;
    constexpr float cGap = 0.5f;
    Scene scene;
    scene.ccd = false;
    scene.neverSleep = true;
    Body ground;
    ground.half = btVector3(100.0f, 0.5f, 100.0f);
    ground.position = btVector3(0.0f, -0.5f, 0.0f);
    scene.bodies.push_back(ground);
    for (int layer = 0; layer < cLayers; ++layer) {
        int count = cLayers - layer;
        float offset = -0.5f * cSize * static_cast<float>(count - 1);
        for (int z = 0; z < count; ++z)
            for (int x = 0; x < count; ++x) {
                Body box;
                box.half = btVector3(1.0f, 1.0f, 1.0f);
                box.mass = 1.0f;
                box.position = btVector3(offset + cSize * static_cast<float>(x), cSize * 0.5f + (cSize + cGap) * static_cast<float>(layer),
                                         offset + cSize * static_cast<float>(z));
                scene.bodies.push_back(box);
            }
    }
    return scene;
}

// The facade rebuilds the broadphase tree after a burst of new objects (PhysicsWorld::Impl's
// FlushPending: at 1,024 objects and once a burst of 64 or more is in, into leaves of 8). The
// tree's shape decides the order in which new pairs are found, and so the order of the contacts
// in the solver: without the same rebuilds here, the two would move the bodies otherwise.
constexpr int cRebalanceAt = 1024;
constexpr size_t cRebuildAfterAdding = 64;
inline void RebuildTree(btDbvtBroadphase& broadphase) {
    for (btDbvt& tree : broadphase.m_sets)
        tree.optimizeTopDown(8);
}

/// Steps `scene` in a fresh world, timed from the first step to the last (building and
/// removing the world are not); returns the sum of the bodies' heights after the last step.
inline double Step(benchmark::State& state, const Scene& scene) {
    state.PauseTiming();
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -9.81f, 0));
    const float angularDamping = AngularDamping(scene.dt);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (const Body& b : scene.bodies) {
        if (b.sphere)
            shapes.push_back(std::make_unique<btSphereShape>(b.radius));
        else
            shapes.push_back(std::make_unique<btBoxShape>(b.half));
        motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(b.rotation, b.position)));
        btVector3 inertia(0, 0, 0);
        if (b.mass > 0)
            shapes.back()->calculateLocalInertia(b.mass, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(b.mass, motions.back().get(), shapes.back().get(), inertia)));
        btRigidBody& body = *bodies.back();
        // A kinematic body that Bullet moves with velocity must not carry the static flag that a
        // zero mass sets, or it never enters the list of moving bodies.
        if (b.kinematic)
            body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.mass > 0) {
            float smallest = b.sphere ? b.radius : std::min(b.half.x(), std::min(b.half.y(), b.half.z()));
            body.setDamping(0.0f, angularDamping);
            if (scene.ccd) {
                body.setCcdMotionThreshold(smallest);
                body.setCcdSweptSphereRadius(smallest * 0.9f);
            }
            if (scene.neverSleep)
                body.forceActivationState(DISABLE_DEACTIVATION);
        }
        if (world.getNumCollisionObjects() == cRebalanceAt)
            RebuildTree(broadphase);
        world.addRigidBody(&body);
    }
    if (scene.bodies.size() >= cRebuildAfterAdding)
        RebuildTree(broadphase);
    state.ResumeTiming();
    for (int i = 0; i < scene.steps; ++i)
        world.stepSimulation(scene.dt, 0, scene.dt);
    state.PauseTiming();
    double heights = 0.0;
    for (auto& body : bodies)
        if (body->getInvMass() > 0)
            heights += body->getWorldTransform().getOrigin().y();
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
    state.ResumeTiming();
    return heights;
}

/// Writes a scene's bodies to a text file, floats in hexadecimal (exact).
inline bool Save(const Scene& scene, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    std::fprintf(file, "steps %d dt %a ccd %d\n", scene.steps, scene.dt, scene.ccd ? 1 : 0);
    for (const Body& b : scene.bodies)
        std::fprintf(file, "%d %a %a %a %a %a %a %a %a %a %a %a %a %d\n", b.sphere ? 1 : 0, b.half.x(), b.half.y(), b.half.z(),
                     b.radius, b.position.x(), b.position.y(), b.position.z(), b.rotation.x(), b.rotation.y(),
                     b.rotation.z(), b.rotation.w(), b.mass, b.kinematic ? 1 : 0);
    return std::fclose(file) == 0;
}

/// Reads what Save wrote; false if the file is missing or malformed.
inline bool Load(const std::string& path, Scene& scene) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return false;
    int ccd = 1;
    bool ok = std::fscanf(file, "steps %d dt %a ccd %d\n", &scene.steps, &scene.dt, &ccd) == 3;
    scene.ccd = ccd != 0;
    scene.bodies.clear();
    while (ok) {
        Body b;
        int sphere = 0, kinematic = 0;
        float v[12];
        int n = std::fscanf(file, "%d %a %a %a %a %a %a %a %a %a %a %a %a %d\n", &sphere, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                            &v[6], &v[7], &v[8], &v[9], &v[10], &b.mass, &kinematic);
        if (n != 14) {
            ok = n == EOF;
            break;
        }
        b.sphere = sphere != 0;
        b.half = btVector3(v[0], v[1], v[2]);
        b.radius = v[3];
        b.position = btVector3(v[4], v[5], v[6]);
        b.rotation = btQuaternion(v[7], v[8], v[9], v[10]);
        b.kinematic = kinematic != 0;
        scene.bodies.push_back(b);
    }
    std::fclose(file);
    return ok && !scene.bodies.empty();
}

/// Where bench_GameBench leaves Level_16's collapsing bodies for bench_PackagedBullet.
inline std::string Level16Path(const std::string& folder) { return folder + "/level16-collapse.bodies"; }

} // namespace raw
