/*
 * Checks which collision and trigger callbacks the physics world delivers, to which objects and
 * how often. Recorder components log what their object receives while Step or the engine's own
 * frames advance the world. Both objects of a pair are told, each from its own point of view. The
 * tests mostly compare exact counts, so a repeated callback fails just as a lost one does. Later
 * tests change bodies and objects between steps or inside a callback and check that the
 * bookkeeping follows.
 */
#include "PhysicsFixture.h"

namespace bf::test {
namespace {

TEST_F(PhysicsTest, OneCollisionEnterOnBothSidesPerContact) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<Recorder>();
    Rigidbody* ball = Ball("Ball", glm::vec3(0.0f, 2.0f, 0.0f), 0.5f);
    auto* ballLog = ball->gameObject().AddComponent<Recorder>();
    Step(300); // falls, lands, rests, sleeps
    // One enter over 300 steps: neither resting on the ground nor falling asleep may count as a
    // new contact.
    ASSERT_EQ(ballLog->Count("enter"), 1);
    ASSERT_EQ(groundLog->Count("enter"), 1);

    const Collision& seenByBall = ballLog->entries[0].collision;
    EXPECT_EQ(seenByBall.collider, ground->GetComponent<Collider>());
    EXPECT_EQ(seenByBall.gameObject, ground);
    EXPECT_EQ(seenByBall.transform, &ground->transform());
    // The ground has no Rigidbody, so the ball gets null here, while the ground is handed the
    // ball's body.
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    ASSERT_FALSE(seenByBall.contacts.empty());
    EXPECT_NEAR(seenByBall.contacts[0].normal.y, 1.0f, 1e-3f) << "from the other side towards the receiver";
    EXPECT_NEAR(seenByBall.contacts[0].point.y, 0.0f, 0.05f);
    // The relative velocity is the other side's minus the receiver's. For the ball that is zero
    // minus a downward speed, so y is positive; the ground sees the same speed with the opposite
    // sign.
    EXPECT_GT(seenByBall.relativeVelocity.y, 3.0f) << "the ground rushes up at the ball";
    EXPECT_GT(seenByBall.impulse.y, 0.0f);

    const Collision& seenByGround = groundLog->entries[0].collision;
    EXPECT_EQ(seenByGround.rigidbody, ball);
    EXPECT_NEAR(seenByGround.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_LT(seenByGround.relativeVelocity.y, -3.0f);

    // Lifted off and dropped again: a second, separate contact.
    ball->SetPosition(glm::vec3(0.0f, 3.0f, 0.0f));
    // The ball went to sleep during the first run, so it is woken to make sure it falls again.
    ball->WakeUp();
    Step(200);
    EXPECT_EQ(ballLog->Count("enter"), 2);
    EXPECT_EQ(groundLog->Count("enter"), 2);
}

TEST_F(PhysicsTest, TriggerEnterAndExitOncePerPassOnBothSides) {
    GameObject* zone = Box("Zone", glm::vec3(5.0f, 0.0f, 0.0f), glm::vec3(2.0f));
    zone->GetComponent<Collider>()->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    Rigidbody* ball = Ball("Ball", glm::vec3(0.0f), 0.25f);
    // Without gravity the ball flies straight, so any change of its speed would come from the
    // zone.
    ball->SetUseGravity(false);
    ball->SetVelocity(glm::vec3(5.0f, 0.0f, 0.0f));
    auto* ballLog = ball->gameObject().AddComponent<Recorder>();
    Step(50); // 5 units: into and halfway through the zone
    EXPECT_EQ(zoneLog->Count("trigger-enter", "Ball"), 1);
    EXPECT_EQ(zoneLog->Count("trigger-exit"), 0);
    // Another 5 units bring the ball to x = 10, well clear of the zone centred at 5.
    Step(50);
    EXPECT_EQ(zoneLog->Count("trigger-enter", "Ball"), 1);
    EXPECT_EQ(zoneLog->Count("trigger-exit", "Ball"), 1);
    EXPECT_EQ(ballLog->Count("trigger-enter", "Zone"), 1);
    EXPECT_EQ(ballLog->Count("trigger-exit", "Zone"), 1);
    EXPECT_EQ(ballLog->Count("enter"), 0) << "a trigger never makes a contact";
    EXPECT_NEAR(ball->velocity().x, 5.0f, 1e-4f) << "nor slows anything";
}

TEST_F(PhysicsTest, TriggerOnBodySeesSleepingKinematicBlocks) {
    // A piercing ball: a body whose only collider is a trigger, flying through fixed blocks.
    std::vector<GameObject*> blocks;
    for (int i = 0; i < 3; ++i) {
        // The blocks stand at x = 3, 5 and 7, in a row along the ball's path.
        blocks.push_back(Box("Block" + std::to_string(i), glm::vec3(3.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f)));
        blocks.back()->AddComponent<Rigidbody>()->SetKinematic(true);
    }
    Step(200); // the blocks fall asleep
    GameObject* ball = GameObject::Create("Pierce");
    auto* trigger = ball->AddComponent<SphereCollider>();
    trigger->SetRadius(0.3f);
    trigger->SetTrigger(true);
    Rigidbody* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity(glm::vec3(10.0f, 0.0f, 0.0f));
    auto* log = ball->AddComponent<Recorder>();
    // At 10 units a second and 0.02 seconds a step this covers 30 units, past all three blocks.
    // Sleeping bodies must still be found by the moving trigger, each with one enter and one exit.
    Step(150);
    EXPECT_GT(ball->transform().position().x, 10.0f);
    for (GameObject* block : blocks) {
        EXPECT_EQ(log->Count("trigger-enter", block->name()), 1) << block->name();
        EXPECT_EQ(log->Count("trigger-exit", block->name()), 1) << block->name();
    }
}

TEST_F(PhysicsTest, NoContactsBetweenFixedBodies) {
    GameObject* wall = Box("Wall", glm::vec3(0.0f));
    auto* wallLog = wall->AddComponent<Recorder>();
    // A overlaps both the wall and B from the first step. None of the three can be pushed, so no
    // callback may come from any pair.
    Rigidbody* a = DynamicBox("A", glm::vec3(0.5f, 0.0f, 0.0f));
    a->SetKinematic(true);
    Rigidbody* b = DynamicBox("B", glm::vec3(0.5f, 0.5f, 0.0f));
    b->SetKinematic(true);
    auto* aLog = a->gameObject().AddComponent<Recorder>();
    Step(20);
    EXPECT_TRUE(wallLog->entries.empty());
    EXPECT_TRUE(aLog->entries.empty());
    // Freed, the block touches both at once.
    a->SetKinematic(false);
    // Only A is freed; B stays kinematic. Both overlaps existed before, but they must now be
    // reported as new contacts.
    Step(2);
    EXPECT_EQ(aLog->Count("enter", "Wall"), 1);
    EXPECT_EQ(aLog->Count("enter", "B"), 1);
    EXPECT_EQ(wallLog->Count("enter", "A"), 1);
}

TEST_F(PhysicsTest, ChildColliderReportsToItselfAndToTheBodysObject) {
    Ground();
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition(glm::vec3(0.0f, 3.0f, 0.0f));
    Rigidbody* body = parent->AddComponent<Rigidbody>();
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition(glm::vec3(0.0f, -1.0f, 0.0f));
    auto* collider = child->AddComponent<BoxCollider>();
    // The child has no body of its own, so its collider attaches to the one on the parent.
    EXPECT_EQ(collider->attachedRigidbody(), body);
    auto* parentLog = parent->AddComponent<Recorder>();
    auto* childLog = child->AddComponent<Recorder>();
    Step(150);
    EXPECT_EQ(parentLog->Count("enter", "Ground"), 1);
    EXPECT_EQ(childLog->Count("enter", "Ground"), 1);
    // The box hangs 1 below the parent and its half height is 0.5, so the parent comes to rest at
    // 1.5.
    EXPECT_NEAR(parent->transform().position().y, 1.5f, 0.05f) << "the child's box carries the parent";
}

TEST_F(PhysicsTest, BodyAddedAfterColliderTakesItAndGivesItBack) {
    GameObject* box = Box("Box", glm::vec3(0.0f, 5.0f, 0.0f));
    auto* collider = box->GetComponent<Collider>();
    Step(5);
    EXPECT_EQ(box->transform().position().y, 5.0f) << "static while it has no body";
    Rigidbody* body = box->AddComponent<Rigidbody>();
    EXPECT_EQ(collider->attachedRigidbody(), body);
    Step(5);
    float fallen = box->transform().position().y;
    EXPECT_LT(fallen, 5.0f);
    // Disabling the body hands the collider back to the static world: it stops where it had fallen
    // to and no longer counts as a body, but rays still hit it.
    body->SetEnabled(false);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    Step(5);
    // Exact equality is right here, because nothing should move a static collider at all.
    EXPECT_EQ(box->transform().position().y, fallen);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0.0f, 20.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 0u);
    EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 1u);
}

/// Switches the other object off and destroys it from inside the callback, as a projectile does.
class Wrecker : public Behaviour {
public:
    int calls = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++calls;
        c.gameObject->SetActive(false);
        Object::Destroy(c.gameObject);
    }
    void OnTriggerEnter(Collider& other) override { ++enters; }
    void OnTriggerExit(Collider& other) override { ++exits; }
    // Counted apart, so that enters == exits + 1 tells a test that one object is inside at that
    // moment.
    int enters = 0;
    int exits = 0;
};

TEST_F(PhysicsTest, ObjectsSwitchedOffOrDestroyedMidContactAreSafe) {
    // Frames are used here instead of Step, so switching off and destroying objects runs through
    // the engine's normal cycle. With this delta each frame makes one physics step.
    engine.SetHeadlessDelta(0.02f);
    Ground()->AddComponent<Recorder>();
    GameObject* zone = Box("Zone", glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(3.0f));
    // As a trigger the zone makes no contacts, so the ball's collision count comes from the ground
    // alone.
    zone->GetComponent<Collider>()->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<Wrecker>();
    Rigidbody* ball = Ball("Ball", glm::vec3(0.0f, 1.0f, 0.0f), 0.3f);
    auto* ballWrecker = ball->gameObject().AddComponent<Wrecker>();
    engine.Run(100);
    EXPECT_EQ(ballWrecker->calls, 1) << "hit the ground and switched it off";
    EXPECT_EQ(GameObject::Find("Ground"), nullptr);
    // The ball falls out of the zone once the ground is gone; then it is destroyed while inside
    // another trigger, which must not call back on it.
    zone->transform().SetPosition(ball->transform().position());
    // One frame is enough for the moved zone to notice the ball inside it.
    engine.Run(1);
    // Taken before the ball is destroyed. The count must stay the same afterwards, as an exit
    // callback would hand the zone an object that is going away.
    int exits = zoneLog->exits;
    ASSERT_EQ(zoneLog->enters, exits + 1) << "the ball is inside the zone";
    Object::Destroy(&ball->gameObject());
    engine.Run(5);
    EXPECT_EQ(zoneLog->exits, exits);
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 0u);
}

TEST_F(PhysicsTest, EngineFramesDriveTheWorld) {
    engine.SetHeadlessDelta(0.02f);
    Rigidbody* body = DynamicBox("Box", glm::vec3(0.0f, 10.0f, 0.0f));
    engine.Run(10);
    EXPECT_EQ(PhysicsWorld::Get().stepCount(), 10u);
    EXPECT_LT(body->transform().position().y, 10.0f);
    engine.SetHeadlessDelta(0.5f);
    engine.Frame();
    // Half a second would need 25 steps of 0.02, but the cap adds just five to the ten already
    // made.
    EXPECT_EQ(PhysicsWorld::Get().stepCount(), 15u) << "at most five steps a frame";
}

TEST_F(PhysicsTest, ExceptionInCallbackIsLoggedAndOthersStillRun) {
    struct Thrower : Behaviour {
        void OnCollisionEnter(const Collision&) override { throw std::runtime_error("boom"); }
    };
    Ground();
    Rigidbody* ball = Ball("Ball", glm::vec3(0.0f, 1.0f, 0.0f), 0.5f);
    // Thrower and Recorder sit on the same object, so a single landing calls both. The exception
    // from one must not keep the other from being told.
    ball->gameObject().AddComponent<Thrower>();
    auto* log = ball->gameObject().AddComponent<Recorder>();
    // The history is emptied first, so a match for "boom" has to come from the steps that follow.
    Log::ClearHistory();
    Step(100);
    EXPECT_EQ(log->Count("enter"), 1);
    EXPECT_TRUE(Log::Contains("boom"));
}

} // namespace
} // namespace bf::test
