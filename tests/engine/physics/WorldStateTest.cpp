// A world owns all of its state: handles are checked against it, two worlds in one process
// never touch, and a world that emptied plays what comes next as a new world would.
#include "PhysicsFixture.h"
#include "CaseName.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/HandleTable.h"
#include "engine/physics/PhysicsId.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <functional>
#include <memory>

namespace bf::test {
namespace {

// ---- handles ----

class RefusedHandleTest;

struct RefusedHandle {
    const char* name;
    // Makes the handle to try in the engine's world, beside its live body `live`.
    std::function<BodyId(RefusedHandleTest&, Rigidbody& live)> make;
};

class RefusedHandleTest : public PhysicsTest, public ::testing::WithParamInterface<RefusedHandle> {
public:
    // A body that lives in the other scene's own world, so that its handle is another world's.
    Rigidbody* Foreign() {
        GameObject* go = GameObject::Create("Foreign", elsewhere);
        go->transform().SetPosition(glm::vec3(0.0f, 5.0f, 0.0f));
        go->AddComponent<BoxCollider>();
        return go->AddComponent<Rigidbody>();
    }
    // The handle of a body that was destroyed.
    BodyId Gone() {
        Rigidbody* gone = DynamicBox("Gone", glm::vec3(3.0f, 5.0f, 0.0f));
        BodyId id = gone->bodyId();
        engine.DestroyNow(gone->gameObject());
        return id;
    }
    using PhysicsTest::DynamicBox;

    Scene* elsewhere = nullptr;
    PhysicsWorld* other = nullptr;
};

TEST_P(RefusedHandleTest, IsANoOpWithAZeroAnswer) {
    PhysicsWorld& world = PhysicsWorld::Get();
    elsewhere = &engine.CreateScene("Elsewhere");
    other = &PhysicsWorld::CreateFor(*elsewhere);
    Rigidbody* live = DynamicBox("Live", glm::vec3(0.0f, 5.0f, 0.0f));
    live->SetVelocity(glm::vec3(1.0f, 0.0f, 0.0f));
    const BodyId id = GetParam().make(*this, *live);

    EXPECT_FALSE(world.Names(id));
    EXPECT_EQ(world.LinearVelocity(id), glm::vec3(0.0f));
    EXPECT_EQ(world.AngularVelocity(id), glm::vec3(0.0f));
    EXPECT_FALSE(world.SetLinearVelocity(id, glm::vec3(0.0f, 9.0f, 0.0f)));
    EXPECT_FALSE(world.SetAngularVelocity(id, glm::vec3(0.0f, 9.0f, 0.0f)));
    EXPECT_FALSE(world.Sleep(id));
    EXPECT_FALSE(world.WakeUp(id));
    EXPECT_FALSE(world.IsAwake(id));
    // Nothing reached the live body, whatever slot the handle pointed at.
    ASSERT_TRUE(world.Names(live->bodyId()));
    EXPECT_EQ(live->velocity(), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(live->angularVelocity(), glm::vec3(0.0f));
    EXPECT_TRUE(world.IsAwake(live->bodyId()));
}

BodyId Shifted(BodyId id, uint32_t index, uint32_t generation) {
    id.index = index;
    id.generation = generation;
    return id;
}

INSTANTIATE_TEST_SUITE_P(
    Handles, RefusedHandleTest,
    ::testing::Values(
        RefusedHandle{"a default handle", [](RefusedHandleTest&, Rigidbody&) { return BodyId{}; }},
        RefusedHandle{"the handle of a destroyed body", [](RefusedHandleTest& test, Rigidbody&) { return test.Gone(); }},
        RefusedHandle{"a stale handle whose slot holds a new body",
                      [](RefusedHandleTest& test, Rigidbody&) {
                          const BodyId id = test.Gone();
                          // A body with no collider takes the freed slot at once (a collider would first).
                          Rigidbody* next = GameObject::Create("Next")->AddComponent<Rigidbody>();
                          EXPECT_TRUE(PhysicsWorld::Get().Names(next->bodyId()));
                          EXPECT_EQ(next->bodyId().index, id.index) << "the freed slot holds a body again";
                          return id;
                      }},
        RefusedHandle{"the handle of a body of another world",
                      [](RefusedHandleTest& test, Rigidbody& live) {
                          Rigidbody* foreign = test.Foreign();
                          EXPECT_EQ(foreign->world(), test.other);
                          EXPECT_TRUE(test.other->Names(foreign->bodyId()));
                          EXPECT_EQ(foreign->bodyId().index, live.bodyId().index) << "the same slot in its own world";
                          return foreign->bodyId();
                      }},
        RefusedHandle{"an index beyond the table",
                      [](RefusedHandleTest&, Rigidbody& live) { return Shifted(live.bodyId(), 1000, live.bodyId().generation); }},
        RefusedHandle{"a generation the slot does not have",
                      [](RefusedHandleTest&, Rigidbody& live) {
                          return Shifted(live.bodyId(), live.bodyId().index, live.bodyId().generation + 7);
                      }}),
    [](const ::testing::TestParamInfo<RefusedHandle>& param) { return CaseName(param.param.name); });

// The table itself, for shapes as for bodies: every handle it did not hand out, or took
// back, names nothing, and taking one back twice does nothing the second time.
TEST(HandleTable, NamesOnlyWhatItHoldsUnderTheHandlesItGave) {
    HandleTable<int, ShapeId> table(3);
    HandleTable<int, ShapeId> otherTable(4);
    ShapeId first = table.Add(std::make_unique<int>(1));
    ShapeId kept = first;
    ShapeId second = table.Add(std::make_unique<int>(2));
    ShapeId foreign = otherTable.Add(std::make_unique<int>(9));
    ASSERT_NE(table.Find(first), nullptr);
    EXPECT_EQ(*table.Find(second), 2);
    EXPECT_EQ(foreign.index, first.index);
    EXPECT_EQ(table.Find(foreign), nullptr) << "another table's handle";
    EXPECT_EQ(table.Find(ShapeId{}), nullptr);
    EXPECT_EQ(table.Find(ShapeId{7, first.generation, first.world}), nullptr) << "beyond the table";
    EXPECT_TRUE(table.Remove(first));
    EXPECT_FALSE(first.IsValid()) << "the handle given back is reset";
    EXPECT_EQ(table.Find(kept), nullptr) << "stale";
    EXPECT_FALSE(table.Remove(kept)) << "taken back twice";
    ShapeId reused = table.Add(std::make_unique<int>(3));
    EXPECT_EQ(reused.index, kept.index);
    EXPECT_EQ(table.Find(kept), nullptr) << "stale, its slot in use again";
    EXPECT_EQ(*table.Find(reused), 3);
    EXPECT_FALSE(otherTable.Remove(second)) << "another table's handle is not taken back";
    EXPECT_EQ(*table.Find(second), 2);
}

// ---- worlds side by side ----

// The bits of a body's pose, folded.
uint64_t PoseBits(const Transform& t) {
    uint64_t hash = 1469598103934665603ull;
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
        hash ^= std::bit_cast<uint32_t>(f);
        hash *= 1099511628211ull;
    }
    return hash;
}

GameObject* BoxIn(Scene* scene, const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f)) {
    GameObject* go = GameObject::Create(name, scene);
    go->transform().SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

// A ground, a stack of boxes and a ball thrown into it: everything touches everything.
std::vector<Transform*> Pile(Scene* scene, const std::string& tag) {
    std::vector<Transform*> moving;
    BoxIn(scene, "Ground" + tag, glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(100.0f, 1.0f, 100.0f));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) {
            GameObject* box = BoxIn(scene, fmt::format("Box{}_{}{}", tag, x, y), glm::vec3(1.05f * static_cast<float>(x), 0.5f + static_cast<float>(y), 0.0f));
            box->AddComponent<Rigidbody>();
            moving.push_back(&box->transform());
        }
    GameObject* ball = GameObject::Create("Ball" + tag, scene);
    ball->transform().SetPosition(glm::vec3(1.0f, 2.0f, -6.0f));
    ball->AddComponent<SphereCollider>()->SetRadius(0.4f);
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetMass(20.0f);
    body->SetVelocity(glm::vec3(0.0f, 1.0f, 15.0f));
    moving.push_back(&ball->transform());
    return moving;
}

uint64_t Hash(const std::vector<Transform*>& moving) {
    uint64_t hash = 0;
    for (const Transform* t : moving)
        hash = hash * 31 + PoseBits(*t);
    return hash;
}

// Two worlds stepped by the same frames, each with its own bodies: a box of one falls through
// the place where the other world has a shelf, and neither sees, hits or counts the other's.
TEST_F(PhysicsTest, TwoWorldsInOneProcessDoNotTouch) {
    Scene& a = engine.CreateScene("A");
    Scene& b = engine.CreateScene("B");
    PhysicsWorld& worldA = PhysicsWorld::CreateFor(a);
    PhysicsWorld& worldB = PhysicsWorld::CreateFor(b);
    BoxIn(&a, "GroundA", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(100.0f, 1.0f, 100.0f));
    BoxIn(&b, "GroundB", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(100.0f, 1.0f, 100.0f));
    BoxIn(&b, "ShelfB", glm::vec3(0.0f, 2.0f, 0.0f), glm::vec3(4.0f, 0.2f, 4.0f));
    GameObject* fallingA = BoxIn(&a, "FallingA", glm::vec3(0.0f, 4.0f, 0.0f));
    GameObject* fallingB = BoxIn(&b, "FallingB", glm::vec3(0.0f, 4.0f, 0.0f));
    auto* recorderA = fallingA->AddComponent<Recorder>();
    auto* recorderB = fallingB->AddComponent<Recorder>();
    Rigidbody* bodyA = fallingA->AddComponent<Rigidbody>();
    Rigidbody* bodyB = fallingB->AddComponent<Rigidbody>();
    EXPECT_EQ(bodyA->world(), &worldA);
    EXPECT_EQ(bodyB->world(), &worldB);
    engine.Run(150);

    EXPECT_NEAR(fallingA->transform().position().y, 0.5f, 0.02f) << "nothing of B's shelf in A";
    EXPECT_NEAR(fallingB->transform().position().y, 2.6f, 0.02f) << "on B's own shelf";
    EXPECT_EQ(recorderA->Count("enter"), 1);
    EXPECT_EQ(recorderA->Count("enter", "GroundA"), 1);
    EXPECT_EQ(recorderB->Count("enter"), 1);
    EXPECT_EQ(recorderB->Count("enter", "ShelfB"), 1);
    EXPECT_EQ(worldA.bodyCount(), 1u);
    EXPECT_EQ(worldB.bodyCount(), 1u);
    EXPECT_EQ(worldA.colliderCount(), 2u);
    EXPECT_EQ(worldB.colliderCount(), 3u);
    EXPECT_EQ(worldA.stepCount(), worldB.stepCount());
    EXPECT_GT(worldA.stepCount(), 100u);
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 0u);
    EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 0u);
    EXPECT_FALSE(worldB.Names(bodyA->bodyId()));
    EXPECT_FALSE(worldA.Names(bodyB->bodyId()));

    RaycastHit hit;
    ASSERT_TRUE(worldB.Raycast(glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), 20.0f, Physics::AllLayers,
                               QueryTriggerInteraction::Ignore, &hit, nullptr));
    EXPECT_EQ(hit.collider->name(), "FallingB");
    std::vector<RaycastHit> all;
    worldA.Raycast(glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), 20.0f, Physics::AllLayers,
                   QueryTriggerInteraction::Ignore, nullptr, &all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->name(), "FallingA");
    EXPECT_EQ(all[1].collider->name(), "GroundA");
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), 20.0f))
        << "the engine's world, with no active scene of its own, holds nothing";
    SceneManager::SetActiveScene(&b);
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), hit, 20.0f));
    EXPECT_EQ(hit.collider->name(), "FallingB") << "the active scene's world";
}

// A world that emptied (a level unloaded) plays the next layout to the same bits as a world
// made for it, with its fixed steps on the same frames of it: nothing of the first layout
// stays behind, in the world or in its clock.
TEST(WorldRenewal, ALayoutPlayedAfterAnotherMovesAsInANewWorld) {
    auto play = [](int framesBefore, bool otherFirst) {
        Engine engine;
        PhysicsWorld::Get();      // made at start-up, as the game does
        for (int i = 0; i < framesBefore; ++i) // the engine's clock runs on before anything enters
            engine.Frame();
        if (otherFirst) {
            Scene& first = engine.CreateScene("First");
            Pile(&first, "X");
            engine.Run(37);
            engine.UnloadScene(first);
            engine.Run(2);
        }
        Scene& level = engine.CreateScene("Level");
        std::vector<Transform*> moving = Pile(&level, "Y");
        engine.Run(91); // a frame count at which the clock's phase decides the number of steps
        return std::make_pair(Hash(moving), PhysicsWorld::Get().renewCount());
    };
    const auto alone = play(0, false);
    const auto later = play(4, false);
    const auto second = play(1, true);
    EXPECT_EQ(alone.second, 0u);
    EXPECT_EQ(second.second, 1u) << "the emptied world started afresh";
    EXPECT_EQ(later.first, alone.first) << "started later in the run";
    EXPECT_EQ(second.first, alone.first) << "played after another layout";
}

} // namespace
} // namespace bf::test
