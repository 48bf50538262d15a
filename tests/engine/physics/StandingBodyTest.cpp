#include "PhysicsFixture.h"

// Standing (kinematic, asleep) blocks leave the simulation's per-step work; these check that
// they are still found, still collide and still move or fall the moment they are told to.

namespace bf::test {
namespace {

class StandingTest : public PhysicsTest {
protected:
    // Where block i of a row stands along x (a gap between neighbours, so a freed one falls freely).
    static float X(int i) { return 2.0f * static_cast<float>(i); }
    // A floating row of locked blocks along x (at height 5 unless told), left to settle.
    std::vector<Rigidbody*> Row(int count, float y = 5.0f) {
        std::vector<Rigidbody*> row;
        for (int i = 0; i < count; ++i) {
            row.push_back(DynamicBox("Block" + std::to_string(i), glm::vec3(X(i), y, 0.0f)));
            row.back()->SetKinematic(true);
        }
        Step(5);
        return row;
    }
    // What a downward ray at (x, z) from height 20 meets first.
    static Rigidbody* HitFromAbove(float x, float z = 0.0f, float* top = nullptr) {
        RaycastHit hit;
        if (!Physics::Raycast(glm::vec3(x, 20.0f, z), glm::vec3(0.0f, -1.0f, 0.0f), hit))
            return nullptr;
        if (top != nullptr)
            *top = hit.point.y;
        return hit.rigidbody;
    }
};

TEST_F(StandingTest, TeleportedBlockIsFoundAndHitAtItsNewPlaceAtOnce) {
    std::vector<Rigidbody*> row = Row(20);
    Rigidbody* moved = row[7];
    ASSERT_TRUE(moved->IsSleeping());
    moved->transform().SetPosition(glm::vec3(X(7), 2.0f, 10.0f));
    float top = 0.0f;
    EXPECT_EQ(HitFromAbove(X(7), 10.0f, &top), moved) << "no step needed";
    EXPECT_NEAR(top, 2.5f, 1e-4f);
    EXPECT_EQ(HitFromAbove(X(7)), nullptr) << "gone from its old place";
    EXPECT_EQ(Physics::OverlapSphere(glm::vec3(X(7), 2.0f, 10.0f), 0.1f).size(), 1u);

    Rigidbody* ball = Ball("Ball", glm::vec3(X(7), 4.0f, 10.0f), 0.25f);
    auto* log = ball->gameObject().AddComponent<Recorder>();
    Step(150);
    EXPECT_EQ(log->Count("enter", moved->name()), 1);
    EXPECT_NEAR(ball->transform().position().y, 2.75f, 0.05f) << "rests on the block's new top";
    EXPECT_EQ(moved->transform().position(), glm::vec3(X(7), 2.0f, 10.0f)) << "a kinematic block holds its place";
}

TEST_F(StandingTest, FreedBlocksFallInTheNextStepAndTheRestStand) {
    std::vector<Rigidbody*> row = Row(40);
    Step(200);
    std::vector<Rigidbody*> freed;
    for (size_t i = 0; i < row.size(); i += 3) // a blast frees a scattered handful at once
        freed.push_back(row[i]);
    for (Rigidbody* block : freed)
        block->SetKinematic(false);
    Step();
    for (size_t i = 0; i < row.size(); ++i) {
        bool isFreed = i % 3 == 0;
        SCOPED_TRACE(row[i]->name());
        if (isFreed) {
            EXPECT_LT(row[i]->transform().position().y, 5.0f);
            EXPECT_LT(row[i]->velocity().y, 0.0f);
        } else {
            EXPECT_EQ(row[i]->transform().position().y, 5.0f);
            EXPECT_TRUE(row[i]->IsSleeping());
        }
    }
    // Locked again in mid-fall: it stops where it is and is found there.
    Rigidbody* caught = freed[1];
    Step(10);
    caught->SetKinematic(true);
    glm::vec3 held = caught->transform().position();
    Step(50);
    EXPECT_EQ(caught->transform().position(), held);
    float top = 0.0f;
    EXPECT_EQ(HitFromAbove(held.x, 0.0f, &top), caught);
    EXPECT_NEAR(top, held.y + 0.5f, 1e-4f);
}

TEST_F(StandingTest, ResizedColliderOfStandingBlockCollidesWithItsNewShape) {
    std::vector<Rigidbody*> row = Row(5, 0.5f);
    auto* collider = row[2]->GetComponent<BoxCollider>();
    collider->SetSize(glm::vec3(1.0f, 3.0f, 1.0f));
    float top = 0.0f;
    EXPECT_EQ(HitFromAbove(X(2), 0.0f, &top), row[2]);
    EXPECT_NEAR(top, 2.0f, 1e-4f);
    Rigidbody* ball = Ball("Ball", glm::vec3(X(2), 4.0f, 0.0f), 0.25f);
    Step(150);
    EXPECT_NEAR(ball->transform().position().y, 2.25f, 0.05f) << "rests on the grown block";
}

TEST_F(StandingTest, BlockMovedAgainAfterFallingAsleepMovesAgain) {
    std::vector<Rigidbody*> row = Row(10);
    Rigidbody* block = row[4];
    block->MovePosition(glm::vec3(X(4), 5.0f, 3.0f));
    Step();
    EXPECT_FALSE(block->IsSleeping());
    Step(200); // still for longer than Bullet waits before it lets a body sleep
    ASSERT_TRUE(block->IsSleeping());
    block->MovePosition(glm::vec3(X(4), 5.0f, 6.0f));
    EXPECT_EQ(HitFromAbove(X(4), 6.0f), block);
    EXPECT_EQ(HitFromAbove(X(4), 3.0f), nullptr);
    // It pushes what it is moved into, as an awake kinematic body does.
    Rigidbody* box = DynamicBox("Box", glm::vec3(X(4), 5.0f, 7.2f));
    box->SetUseGravity(false);
    for (int i = 1; i <= 25; ++i) {
        block->MovePosition(glm::vec3(X(4), 5.0f, 6.0f + 0.04f * static_cast<float>(i)));
        Step();
    }
    EXPECT_GT(box->transform().position().z, 7.9f);
}

TEST_F(StandingTest, DestroyingStandingBlocksInAnyStateLeavesTheRestInPlace) {
    std::vector<Rigidbody*> row = Row(30);
    row[3]->MovePosition(glm::vec3(X(3), 5.0f, 2.0f)); // woken
    row[4]->SetKinematic(false);                       // freed
    Rigidbody* fresh = DynamicBox("Fresh", glm::vec3(X(40), 5.0f, 0.0f));
    fresh->SetKinematic(true); // entered, not yet stepped
    Step();
    Rigidbody* unstepped = DynamicBox("Unstepped", glm::vec3(X(41), 5.0f, 0.0f));
    unstepped->SetKinematic(true);
    ASSERT_EQ(HitFromAbove(X(41)), unstepped);
    for (int i : {0, 3, 4, 10, 29})
        engine.DestroyNow(row[static_cast<size_t>(i)]->gameObject());
    engine.DestroyNow(fresh->gameObject());
    engine.DestroyNow(unstepped->gameObject());
    Step(3);
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 25u);
    for (int i = 0; i < 30; ++i) {
        bool gone = i == 0 || i == 3 || i == 4 || i == 10 || i == 29;
        SCOPED_TRACE(i);
        EXPECT_EQ(HitFromAbove(X(i)) != nullptr, !gone);
    }
    EXPECT_EQ(HitFromAbove(X(40)), nullptr);
    EXPECT_EQ(HitFromAbove(X(41)), nullptr);
    // The rest still stand, collide and can be freed.
    Rigidbody* ball = Ball("Ball", glm::vec3(X(20), 7.0f, 0.0f), 0.25f);
    row[21]->SetKinematic(false);
    Step(60);
    EXPECT_NEAR(ball->transform().position().y, 5.75f, 0.05f);
    EXPECT_LT(row[21]->transform().position().y, 4.0f);
}

// A block of several colliders, some on children, goes with its object in one piece: no
// collider stays behind in the world as a static one, the neighbours are untouched.
TEST_F(StandingTest, ABlockOfSeveralCollidersLeavesTheWorldWithItsObject) {
    std::vector<Rigidbody*> row = Row(3);
    GameObject& middle = row[1]->gameObject();
    middle.AddComponent<SphereCollider>()->SetRadius(0.7f);
    GameObject* cap = Box("Cap", glm::vec3(X(1), 6.0f, 0.0f), glm::vec3(0.5f));
    cap->transform().SetParent(&middle.transform());
    Step();
    const size_t colliders = PhysicsWorld::Get().colliderCount();
    ASSERT_EQ(HitFromAbove(X(1)), row[1]);
    engine.DestroyNow(middle);
    Step();
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 2u);
    EXPECT_EQ(PhysicsWorld::Get().colliderCount(), colliders - 3);
    EXPECT_EQ(HitFromAbove(X(1)), nullptr);
    EXPECT_EQ(HitFromAbove(X(0)), row[0]);
    EXPECT_EQ(HitFromAbove(X(2)), row[2]);
}

} // namespace
} // namespace bf::test
