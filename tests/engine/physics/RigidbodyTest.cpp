#include "PhysicsFixture.h"

#include "engine/core/Random.h"

#include <cmath>

namespace bf::test {
namespace {

struct ForceCase {
    ForceMode mode;
    float expectedSpeed; // along x after one step, for 10 units on a 2 kg body
};

const char* ModeName(ForceMode mode) {
    switch (mode) {
    case ForceMode::Force:
        return "Force";
    case ForceMode::Acceleration:
        return "Acceleration";
    case ForceMode::Impulse:
        return "Impulse";
    case ForceMode::VelocityChange:
        return "VelocityChange";
    }
    return "Unknown";
}

void PrintTo(const ForceCase& c, std::ostream* out) { *out << ModeName(c.mode) << " to " << c.expectedSpeed << " m/s"; }

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, VelocityAfterOneStep) {
    Rigidbody* body = DynamicBox("Box", glm::vec3(0.0f));
    body->SetMass(2.0f);
    body->SetUseGravity(false);
    body->AddForce(glm::vec3(10.0f, 0.0f, 0.0f), GetParam().mode);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f)) << "forces act at the step, not before";
    Step();
    EXPECT_NEAR(body->velocity().x, GetParam().expectedSpeed, 1e-4f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-6f);
    Step();
    EXPECT_NEAR(body->velocity().x, GetParam().expectedSpeed, 1e-4f) << "a force lasts one step only";
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2.0f * 0.02f}, ForceCase{ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2.0f}, ForceCase{ForceMode::VelocityChange, 10.0f}),
                         [](const auto& testCase) { return std::string(ModeName(testCase.param.mode)); });

TEST_F(PhysicsTest, GravityAndPoseWrittenToTransform) {
    Rigidbody* body = DynamicBox("Box", glm::vec3(0.0f, 10.0f, 0.0f));
    Step(50);
    // One second of free fall: v = g t; the position follows semi-implicit Euler.
    EXPECT_NEAR(body->velocity().y, -9.81f, 1e-3f);
    float expected = 10.0f - 9.81f * 0.02f * 0.02f * (50.0f * 51.0f / 2.0f);
    EXPECT_NEAR(body->transform().position().y, expected, 1e-3f);
    EXPECT_TRUE(body->useGravity());
}

TEST_F(PhysicsTest, DragSlowsAsDocumented) {
    Rigidbody* body = DynamicBox("Box", glm::vec3(0.0f));
    body->SetUseGravity(false);
    body->SetDrag(5.0f);
    body->SetVelocity(glm::vec3(10.0f, 0.0f, 0.0f));
    Step();
    EXPECT_NEAR(body->velocity().x, 10.0f / (1.0f + 5.0f * 0.02f), 1e-3f);
}

struct ExplosionCase {
    const char* name;
    float radius;
    bool pushed;
};

class ExplosionTest : public PhysicsTest, public ::testing::WithParamInterface<ExplosionCase> {};

// A 1-unit box at x = 3: its closest point to the origin is at distance 2.5.
TEST_P(ExplosionTest, PushFallsOffWithSurfaceDistance) {
    Rigidbody* body = DynamicBox("Box", glm::vec3(3.0f, 0.0f, 0.0f));
    body->SetUseGravity(false);
    body->AddExplosionForce(1000.0f, glm::vec3(0.0f), GetParam().radius);
    Step();
    if (GetParam().pushed) {
        float magnitude = 1000.0f * (1.0f - 2.5f / GetParam().radius);
        EXPECT_NEAR(body->velocity().x, magnitude * 0.02f, 1e-3f);
        EXPECT_NEAR(body->velocity().y, 0.0f, 1e-4f);
    } else {
        EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    }
}

INSTANTIATE_TEST_SUITE_P(Radii, ExplosionTest,
                         ::testing::Values(ExplosionCase{"beyond", 2.4f, false}, ExplosionCase{"surface_exactly", 2.5f, true},
                                           ExplosionCase{"centre_distance", 3.0f, true}, ExplosionCase{"wide", 10.0f, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PhysicsTest, ExplosionInsideBodyPushesFromCentreToBody) {
    Rigidbody* body = DynamicBox("Box", glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(2.0f));
    body->SetUseGravity(false);
    body->AddExplosionForce(100.0f, glm::vec3(0.0f, -0.5f, 0.0f), 0.0f);
    Step();
    EXPECT_GT(body->velocity().y, 1.0f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, ExplosionOffCentreAlsoTurnsTheBody) {
    Rigidbody* body = DynamicBox("Box", glm::vec3(0.0f), glm::vec3(1.0f, 4.0f, 1.0f));
    body->SetUseGravity(false);
    body->AddExplosionForce(500.0f, glm::vec3(-2.0f, 1.8f, 0.0f), 5.0f);
    Step();
    EXPECT_GT(body->velocity().x, 0.0f);
    EXPECT_GT(glm::length(body->angularVelocity()), 0.01f);
}

TEST_F(PhysicsTest, KinematicSwitchKeepsPoseBothWays) {
    Ground();
    Rigidbody* body = DynamicBox("Box", glm::vec3(0.0f, 5.0f, 0.0f));
    Step(20);
    glm::vec3 fallen = body->transform().position();
    ASSERT_LT(fallen.y, 4.9f);

    body->SetKinematic(true);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    Step(30);
    EXPECT_EQ(body->transform().position(), fallen) << "a kinematic body is moved by nothing but its transform";

    body->transform().SetPosition(glm::vec3(1.0f, 3.0f, 0.0f));
    Step();
    EXPECT_EQ(body->transform().position(), glm::vec3(1.0f, 3.0f, 0.0f));
    EXPECT_NEAR(body->velocity().x, 1.0f / 0.02f, 1e-2f) << "a kinematic body reports its motion";

    body->SetKinematic(false);
    EXPECT_EQ(body->transform().position(), glm::vec3(1.0f, 3.0f, 0.0f));
    Step();
    EXPECT_NEAR(body->transform().position().x, 1.0f, 1e-4f);
    EXPECT_LT(body->transform().position().y, 3.0f) << "dynamic again: starts at rest where it was and falls";
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
    Step(200);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.05f) << "lands on the ground it was resting over";
}

TEST_F(PhysicsTest, BlockFreedWhileRestingOnGroundDoesNotFallThrough) {
    Ground();
    Rigidbody* block = DynamicBox("Block", glm::vec3(0.0f, 0.5f, 0.0f));
    block->SetKinematic(true);
    Step(10);
    block->SetKinematic(false);
    Step(100);
    EXPECT_NEAR(block->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyPushesDynamicOne) {
    Rigidbody* pusher = DynamicBox("Pusher", glm::vec3(0.0f));
    pusher->SetKinematic(true);
    Rigidbody* box = DynamicBox("Box", glm::vec3(1.2f, 0.0f, 0.0f));
    box->SetUseGravity(false);
    for (int i = 1; i <= 50; ++i) {
        pusher->MovePosition(glm::vec3(0.04f * static_cast<float>(i), 0.0f, 0.0f));
        Step();
    }
    EXPECT_NEAR(pusher->transform().position().x, 2.0f, 1e-5f);
    EXPECT_GT(box->transform().position().x, 2.9f);
}

TEST_F(PhysicsTest, ConstraintsFreezeAxesAndNoneFreesThem) {
    Rigidbody* body = DynamicBox("Box", glm::vec3(0.0f, 5.0f, 0.0f));
    body->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    body->AddForceAtPosition(glm::vec3(100.0f, 0.0f, 0.0f), glm::vec3(0.0f, 5.5f, 0.0f));
    Step(10);
    EXPECT_FLOAT_EQ(body->transform().position().y, 5.0f);
    EXPECT_GT(body->transform().position().x, 0.0f);
    EXPECT_EQ(body->angularVelocity(), glm::vec3(0.0f));

    body->SetConstraints(RigidbodyConstraints::FreezeAll);
    glm::vec3 held = body->transform().position();
    body->AddForce(glm::vec3(0.0f, 0.0f, 100.0f));
    Step(10);
    EXPECT_EQ(body->transform().position(), held);

    body->SetConstraints(RigidbodyConstraints::None);
    body->AddForceAtPosition(glm::vec3(100.0f, 0.0f, 0.0f), glm::vec3(0.0f, 5.5f, 0.0f));
    Step(5);
    EXPECT_LT(body->transform().position().y, 5.0f);
    EXPECT_GT(glm::length(body->angularVelocity()), 0.0f);
}

TEST_F(PhysicsTest, SettledBodiesSleepAndWake) {
    Ground();
    Rigidbody* body = DynamicBox("Box", glm::vec3(0.0f, 0.6f, 0.0f));
    Step(300);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(PhysicsWorld::Get().awakeBodyCount(), 0u);
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    body->AddForce(glm::vec3(0.0f, 2000.0f, 0.0f));
    Step();
    EXPECT_GT(body->velocity().y, 0.0f);
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
}

TEST_F(PhysicsTest, KinematicBodiesSleepUntilMovedOrFreed) {
    Ground();
    Rigidbody* standing = DynamicBox("Standing", glm::vec3(0.0f, 0.5f, 0.0f));
    standing->SetKinematic(true);
    Rigidbody* fresh = DynamicBox("Fresh", glm::vec3(3.0f, 0.5f, 0.0f));
    fresh->SetKinematic(true);
    Step();
    EXPECT_TRUE(standing->IsSleeping());
    EXPECT_TRUE(fresh->IsSleeping());
    fresh->MovePosition(glm::vec3(3.0f, 0.5f, 1.0f));
    Step();
    EXPECT_FALSE(fresh->IsSleeping()) << "a moved kinematic body is stepped";
    standing->SetKinematic(false);
    EXPECT_FALSE(standing->IsSleeping());
    standing->AddForce(glm::vec3(0.0f, 5000.0f, 0.0f));
    Step();
    EXPECT_GT(standing->velocity().y, 0.0f) << "a freed body moves at once";
}

TEST_F(PhysicsTest, ContinuousBodiesDoNotTunnel) {
    for (bool kinematicBlock : {false, true}) {
        SCOPED_TRACE(kinematicBlock ? "kinematic block" : "static block");
        float z = kinematicBlock ? 10.0f : 0.0f;
        GameObject* block = Box(kinematicBlock ? "Kinematic" : "Static", glm::vec3(10.0f, 0.0f, z));
        if (kinematicBlock)
            block->AddComponent<Rigidbody>()->SetKinematic(true);
        Rigidbody* ball = Ball("Ball", glm::vec3(0.0f, 0.0f, z), 0.15f);
        ball->SetUseGravity(false);
        ball->SetVelocity(glm::vec3(60.0f, 0.0f, 0.0f));
        auto* recorder = ball->gameObject().AddComponent<Recorder>();
        Step(30);
        EXPECT_LT(ball->transform().position().x, 9.5f);
        EXPECT_EQ(recorder->Count("enter", block->name()), 1);
    }
}

// A pile knocked over by a blast, in a fresh engine each time.
std::vector<glm::vec3> RunPile(uint32_t seed) {
    Log::SetEcho(false);
    Engine engine(Engine::Options{true, seed});
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    ground->AddComponent<BoxCollider>()->SetSize(glm::vec3(100.0f, 1.0f, 100.0f));
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = GameObject::Create("Box");
        go->transform().SetPosition(glm::vec3(static_cast<float>(i % 4) * 1.01f + Random::Range(-0.1f, 0.1f),
                                              0.5f + static_cast<float>(i / 4) * 1.05f, Random::Range(-0.1f, 0.1f)));
        go->AddComponent<BoxCollider>();
        bodies.push_back(go->AddComponent<Rigidbody>());
    }
    for (Rigidbody* body : bodies)
        body->AddExplosionForce(4000.0f, glm::vec3(-1.0f, 1.0f, 0.0f), 8.0f);
    for (int i = 0; i < 500; ++i)
        PhysicsWorld::Get().FixedStep(0.02f);
    std::vector<glm::vec3> positions;
    for (Rigidbody* body : bodies)
        positions.push_back(body->transform().position());
    return positions;
}

TEST(PhysicsDeterminism, SameSeedAndInputsGiveIdenticalPositions) {
    std::vector<glm::vec3> first = RunPile(7);
    std::vector<glm::vec3> second = RunPile(7);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << "body " << i;
    EXPECT_NE(first, RunPile(8)) << "the layout really depends on the seed";
}

} // namespace
} // namespace bf::test
