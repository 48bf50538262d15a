/*
 * Checks that a changed setting of a body, a collider or the world reaches the simulation in time
 * and costs no more work than needed. A table pairs each setting with a setter, a probe and the
 * values the probe reads under the old and the new setting; one test body runs the table through
 * three starting states and three ways of changing. The world's syncedCount shows how much it had
 * to look at. Later tests cover changes that arrive through a parent, through gravity, or before a
 * collider and its body have entered the world.
 */
#include "PhysicsFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace bf::test {
namespace {

// A setting of a body or of its collider, changed between steps. The body floats at (0, 5, 0)
// without gravity, next to a thin wall at x = 3; `probe` runs after the step that should have
// applied the change and measures something that tells the old setting from the new one.
struct SettingCase {
    const char* name;
    std::function<void(GameObject&)> addCollider;
    // The old value must be the one the body already has after the test's setup, because the test
    // does not write it first: SetBack has to amount to no change.
    std::function<void(GameObject&, bool)> set; // true: the new value, false: the old one
    std::function<float(GameObject&)> probe;
    float unchanged;
    float changed;
};

enum class BodyState { Awake, Asleep, Kinematic };
// Twice writes the new value two times over; SetBack writes the new and then the old one before a
// step sees either.
enum class Change { Once, Twice, SetBack };

std::string Name(BodyState s) { return s == BodyState::Awake ? "Awake" : s == BodyState::Asleep ? "Asleep" : "Kinematic"; }
std::string Name(Change c) { return c == Change::Once ? "Once" : c == Change::Twice ? "Twice" : "SetBack"; }

Rigidbody& BodyOf(GameObject& go) { return *go.GetComponent<Rigidbody>(); }

// For the probes, which are plain functions and cannot reach the fixture's Step; inside a test the
// member hides this one.
void Step() { PhysicsWorld::Get().FixedStep(0.02f); }

// Body probes free a kinematic body first: its settings show once it moves.
float AfterStep(GameObject& go, const std::function<void(Rigidbody&)>& act, const std::function<float(Rigidbody&)>& read) {
    Rigidbody& body = BodyOf(go);
    body.SetKinematic(false);
    act(body);
    Step();
    return read(body);
}

// Starts at y = 10 above a body at y = 5, so a half-height of 0.5 reads 4.5. The -1 for a miss
// doubles as the expected value once the collider is a trigger.
float DistanceDown(float x) {
    RaycastHit hit;
    return Physics::Raycast(glm::vec3(x, 10.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), hit) ? hit.distance : -1.0f;
}

// Measures a capsule from its side: the top of an upright one is set by its height, so a new
// radius would not show from above.
float DistanceFromLeft() {
    RaycastHit hit;
    return Physics::Raycast(glm::vec3(-10.0f, 5.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f), hit) ? hit.distance : -1.0f;
}

void AddBox(GameObject& go) { go.AddComponent<BoxCollider>(); }
void AddSphere(GameObject& go) { go.AddComponent<SphereCollider>(); }
void AddCapsule(GameObject& go) { go.AddComponent<CapsuleCollider>(); }

// The shape rows follow from the body's place at y = 5. A box 3 high, or one with its centre
// raised by 1, has its top at 6.5 and reads 3.5. A sphere of radius 1 reads 4. An upright capsule
// 4 high ends at 7 and reads 3; laid along x, its upper side is one radius above the centre, which
// reads 4.5.
const SettingCase cCases[] = {
    {"mass", AddBox, [](GameObject& go, bool now) { BodyOf(go).SetMass(now ? 4.0f : 1.0f); },
     [](GameObject& go) {
         // A force of 100 over 0.02 s gives 2 units per second to a mass of 1 and 0.5 to a mass of
         // 4.
         return AfterStep(go, [](Rigidbody& b) { b.AddForce(glm::vec3(100.0f, 0.0f, 0.0f)); }, [](Rigidbody& b) { return b.velocity().x; });
     },
     2.0f, 0.5f},
    {"drag", AddBox, [](GameObject& go, bool now) { BodyOf(go).SetDrag(now ? 5.0f : 0.0f); },
     [](GameObject& go) {
         return AfterStep(go, [](Rigidbody& b) { b.SetVelocity(glm::vec3(10.0f, 0.0f, 0.0f)); }, [](Rigidbody& b) { return b.velocity().x; });
     },
     10.0f, 10.0f / 1.1f},
    {"angularDrag", AddBox, [](GameObject& go, bool now) { BodyOf(go).SetAngularDrag(now ? 5.0f : 0.05f); },
     [](GameObject& go) {
         return AfterStep(go, [](Rigidbody& b) { b.SetAngularVelocity(glm::vec3(0.0f, 10.0f, 0.0f)); },
                          [](Rigidbody& b) { return b.angularVelocity().y; });
     },
     10.0f / 1.001f, 10.0f / 1.1f},
    {"useGravity", AddBox, [](GameObject& go, bool now) { BodyOf(go).SetUseGravity(now); },
     [](GameObject& go) { // what one step adds, whether or not the change's own step moved it
         float before = 0.0f;
         // There is no force here to wake the body, and one left asleep would not feel gravity
         // whatever the setting. The speed is read before the step, so that its pull alone is
         // counted.
         float after = AfterStep(go, [&](Rigidbody& body) { body.WakeUp(); before = body.velocity().y; },
                                 [](Rigidbody& body) { return body.velocity().y; });
         return after - before;
     },
     0.0f, -9.81f * 0.02f},
    {"constraints", AddBox,
     [](GameObject& go, bool now) { BodyOf(go).SetConstraints(now ? RigidbodyConstraints::FreezePositionX : RigidbodyConstraints::None); },
     [](GameObject& go) {
         return AfterStep(go, [](Rigidbody& b) { b.AddForce(glm::vec3(100.0f, 0.0f, 0.0f)); }, [](Rigidbody& b) { return b.velocity().x; });
     },
     2.0f, 0.0f},
    {"collisionDetectionMode", AddBox,
     [](GameObject& go, bool now) {
         BodyOf(go).SetCollisionDetectionMode(now ? CollisionDetectionMode::Discrete : CollisionDetectionMode::Continuous);
     },
     [](GameObject& go) { // 10 m in one step: only a swept body stops at the wall
         // The flag is 1 past the wall at x = 3. At 500 units per second an unswept body lands at
         // x = 10 without overlapping the thin wall on the way.
         return AfterStep(go, [](Rigidbody& b) { b.SetVelocity(glm::vec3(500.0f, 0.0f, 0.0f)); },
                          [](Rigidbody& b) { return b.position().x > 3.0f ? 1.0f : 0.0f; });
     },
     0.0f, 1.0f},
    {"BoxCollider.size", AddBox, [](GameObject& go, bool now) { go.GetComponent<BoxCollider>()->SetSize(glm::vec3(1.0f, now ? 3.0f : 1.0f, 1.0f)); },
     [](GameObject&) { return DistanceDown(0.0f); }, 4.5f, 3.5f},
    {"Collider.center", AddBox, [](GameObject& go, bool now) { go.GetComponent<Collider>()->SetCenter(glm::vec3(0.0f, now ? 1.0f : 0.0f, 0.0f)); },
     [](GameObject&) { return DistanceDown(0.0f); }, 4.5f, 3.5f},
    {"Collider.isTrigger", AddBox, [](GameObject& go, bool now) { go.GetComponent<Collider>()->SetTrigger(now); },
     [](GameObject&) { return DistanceDown(0.0f); }, 4.5f, -1.0f},
    {"SphereCollider.radius", AddSphere, [](GameObject& go, bool now) { go.GetComponent<SphereCollider>()->SetRadius(now ? 1.0f : 0.5f); },
     [](GameObject&) { return DistanceDown(0.0f); }, 4.5f, 4.0f},
    {"CapsuleCollider.radius", AddCapsule, [](GameObject& go, bool now) { go.GetComponent<CapsuleCollider>()->SetRadius(now ? 0.25f : 0.5f); },
     [](GameObject&) { return DistanceFromLeft(); }, 9.5f, 9.75f},
    {"CapsuleCollider.height", AddCapsule, [](GameObject& go, bool now) { go.GetComponent<CapsuleCollider>()->SetHeight(now ? 4.0f : 2.0f); },
     [](GameObject&) { return DistanceDown(0.0f); }, 4.0f, 3.0f},
    {"CapsuleCollider.direction", AddCapsule, [](GameObject& go, bool now) { go.GetComponent<CapsuleCollider>()->SetDirection(now ? 0 : 1); },
     [](GameObject&) { return DistanceDown(0.0f); }, 4.0f, 4.5f},
};

using Param = std::tuple<SettingCase, BodyState, Change>;

class SettingChangeTest : public PhysicsTest, public ::testing::WithParamInterface<Param> {};

TEST_P(SettingChangeTest, TakesEffectAtTheNextStep) {
    const auto& [setting, state, change] = GetParam();
    Box("Wall", glm::vec3(3.0f, 5.0f, 0.0f), glm::vec3(0.05f, 10.0f, 10.0f));
    GameObject* go = GameObject::Create("Body");
    go->transform().SetPosition(glm::vec3(0.0f, 5.0f, 0.0f));
    setting.addCollider(*go);
    Rigidbody* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    if (state == BodyState::Kinematic)
        body->SetKinematic(true);
    // Brings the body into the world first, so that what follows is a change to a simulated body
    // and not part of its setup. It also puts a kinematic body to sleep, which the assertion below
    // counts on.
    Step();
    if (state == BodyState::Asleep)
        body->Sleep();
    ASSERT_EQ(body->IsSleeping(), state != BodyState::Awake);

    setting.set(*go, true);
    if (change != Change::Once)
        setting.set(*go, change == Change::Twice);
    Step();
    if (change == Change::SetBack) {
        EXPECT_EQ(body->IsSleeping(), state != BodyState::Awake) << "nothing changed, so nothing woke";
    }

    PhysicsWorld& world = PhysicsWorld::Get();
    // Taken after the step that applied the change. Body probes step again and shape probes cast
    // rays, and neither may find anything left to sync.
    uint64_t synced = world.syncedCount();
    float expected = change == Change::SetBack ? setting.unchanged : setting.changed;
    EXPECT_NEAR(setting.probe(*go), expected, 1e-3f);
    EXPECT_EQ(world.syncedCount(), synced) << "the step had applied the change: nothing was left for the probe";
}

// 13 settings, 3 states and 3 ways to change make 117 tests.
INSTANTIATE_TEST_SUITE_P(Settings, SettingChangeTest,
                         ::testing::Combine(::testing::ValuesIn(cCases),
                                            ::testing::Values(BodyState::Awake, BodyState::Asleep, BodyState::Kinematic),
                                            ::testing::Values(Change::Once, Change::Twice, Change::SetBack)),
                         [](const ::testing::TestParamInfo<Param>& param) {
                             std::string name = std::get<0>(param.param).name;
                             // gtest does not take a dot in a test name, so BoxCollider.size turns
                             // into names such as BoxCollider_size_Asleep_Twice.
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name + "_" + Name(std::get<1>(param.param)) + "_" + Name(std::get<2>(param.param));
                         });

// A step looks only at what changed: a world of resting and kinematic bodies syncs nothing.
TEST_F(PhysicsTest, AStandingWorldSyncsNothing) {
    Ground();
    std::vector<Rigidbody*> loose;
    for (int i = 0; i < 20; ++i) {
        // Loose and fixed boxes stand in separate rows, 2 units from centre to centre, so none
        // touches another and one woken box leaves the rest asleep.
        loose.push_back(DynamicBox("Loose" + std::to_string(i), glm::vec3(static_cast<float>(i) * 2.0f, 0.5f, 0.0f)));
        DynamicBox("Fixed" + std::to_string(i), glm::vec3(static_cast<float>(i) * 2.0f, 0.5f, 5.0f))->SetKinematic(true);
    }
    Step(150); // the loose boxes come to rest and sleep
    PhysicsWorld& world = PhysicsWorld::Get();
    ASSERT_EQ(world.awakeBodyCount(), 0u);
    uint64_t synced = world.syncedCount();
    Step(10);
    EXPECT_EQ(world.syncedCount(), synced);

    loose[3]->SetDrag(1.0f); // one changed body costs one look
    Step();
    EXPECT_EQ(world.syncedCount(), synced + 1);
}

// A body on a child object follows its parent's body when the step moves the parent: its pose
// in the simulation is where its transform now is.
TEST_F(PhysicsTest, ABodyUnderAMovedBodyFollowsItsTransform) {
    Rigidbody* parent = DynamicBox("Parent", glm::vec3(0.0f, 10.0f, 0.0f));
    GameObject* child = Box("Child", glm::vec3(0.0f));
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition(glm::vec3(5.0f, 0.0f, 0.0f));
    Rigidbody* childBody = child->AddComponent<Rigidbody>();
    childBody->SetKinematic(true);
    Step(50);
    float y = child->transform().position().y;
    ASSERT_LT(y, 6.0f) << "the parent fell and took the child's transform along";
    // The child's top is half a unit above y, which is about 5 after one second. A body left
    // behind at y = 10 would hold the ray's origin inside it and not be hit.
    EXPECT_NEAR(DistanceDown(5.0f), 10.0f - (y + 0.5f), 1e-3f);
}

// A collider takes a new scale that reaches it through its parent.
TEST_F(PhysicsTest, AColliderScaledThroughItsParentIsRebuilt) {
    GameObject* group = GameObject::Create("Group");
    GameObject* box = Box("Box", glm::vec3(0.0f));
    box->transform().SetParent(&group->transform(), false);
    group->transform().SetPosition(glm::vec3(0.0f, 5.0f, 0.0f));
    Step();
    ASSERT_NEAR(DistanceDown(0.0f), 4.5f, 1e-4f);
    // The box's own local scale stays as it was; its height comes to 3 through the parent, which
    // puts the top at 5 + 1.5 = 6.5.
    group->transform().SetLocalScale(glm::vec3(1.0f, 3.0f, 1.0f));
    Step();
    EXPECT_NEAR(DistanceDown(0.0f), 3.5f, 1e-4f);
}

// Bullet's world gravity reaches only bodies awake at the time; a sleeping body woken by a
// change of gravity falls with the new one.
TEST_F(PhysicsTest, ChangedGravityWakesSleepingBodiesAndPullsThemTheNewWay) {
    Rigidbody* body = DynamicBox("Box", glm::vec3(0.0f, 5.0f, 0.0f));
    // Leaves the body falling at about 0.196. The y check at the end shows that neither this speed
    // nor the old pull is left.
    Step();
    body->Sleep();
    ASSERT_TRUE(body->IsSleeping());
    Physics::gravity = glm::vec3(0.0f, 0.0f, 5.0f);
    Step();
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_NEAR(body->velocity().z, 5.0f * 0.02f, 1e-4f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-4f);
}

} // namespace
} // namespace bf::test

namespace bf::test {
namespace {

// A collider that woke as a static one and gets its body before either entered the world, as
// a level's blocks do; whatever was set in between must reach the body.
struct OntoBodyCase {
    const char* name;
    std::function<void(GameObject&, BoxCollider&)> between;
    glm::vec3 probe; // a point on the shape's top face as it ends up
    bool trigger = false;
};

class ColliderOntoBodyTest : public PhysicsTest, public ::testing::WithParamInterface<OntoBodyCase> {};

TEST_P(ColliderOntoBodyTest, TheBodyHasTheShapeAsSetAndFollowsItsTransform) {
    const OntoBodyCase& c = GetParam();
    GameObject* go = GameObject::Create("Block");
    auto* collider = go->AddComponent<BoxCollider>();
    c.between(*go, *collider);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    const auto triggers = c.trigger ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    RaycastHit hit;
    // No step has run: the query itself has to bring the collider and its body into the world. It
    // starts 5 above the expected point and reaches 5 below it.
    ASSERT_TRUE(Physics::Raycast(c.probe + glm::vec3(0.0f, 5.0f, 0.0f), down, hit, 10.0f, Physics::DefaultRaycastLayers, triggers));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_EQ(collider->attachedRigidbody(), body);
    EXPECT_NEAR(hit.point.y, c.probe.y, 1e-3f);
    EXPECT_EQ(Physics::Raycast(c.probe + glm::vec3(0.0f, 5.0f, 0.0f), down, 10.0f), !c.trigger) << "a trigger is no solid";

    // 10 units is more than the widest shape here, so the old place must be empty afterwards.
    go->transform().SetPosition(go->transform().position() + glm::vec3(0.0f, 0.0f, 10.0f));
    ASSERT_TRUE(Physics::Raycast(c.probe + glm::vec3(0.0f, 5.0f, 10.0f), down, hit, 10.0f, Physics::DefaultRaycastLayers, triggers));
    EXPECT_EQ(hit.collider, collider);
    // Asks with the same trigger mode, or a trigger left behind would go unnoticed.
    EXPECT_FALSE(Physics::Raycast(c.probe + glm::vec3(0.0f, 5.0f, 0.0f), down, 10.0f, Physics::DefaultRaycastLayers, triggers));
}

// The changed shapes are probed where one without the change would be missed or hit at another
// height. A box 3 wide reaches 1.5, so x = 1.2 is on it and off the unit box, which ends at 0.5;
// scaled by 3, the top is at 1.5 in place of 0.5.
INSTANTIATE_TEST_SUITE_P(
    Between, ColliderOntoBodyTest,
    ::testing::Values(OntoBodyCase{"nothing", [](GameObject&, BoxCollider&) {}, glm::vec3(0.4f, 0.5f, 0.0f)},
                      OntoBodyCase{"resized", [](GameObject&, BoxCollider& b) { b.SetSize(glm::vec3(3.0f, 1.0f, 3.0f)); },
                                   glm::vec3(1.2f, 0.5f, 0.0f)},
                      OntoBodyCase{"moved", [](GameObject& go, BoxCollider&) { go.transform().SetPosition(glm::vec3(2.0f, 0.0f, 0.0f)); },
                                   glm::vec3(2.4f, 0.5f, 0.0f)},
                      OntoBodyCase{"scaled", [](GameObject& go, BoxCollider&) { go.transform().SetLocalScale(glm::vec3(3.0f)); },
                                   glm::vec3(1.2f, 1.5f, 0.0f)},
                      OntoBodyCase{"centred_off", [](GameObject&, BoxCollider& b) { b.SetCenter(glm::vec3(1.5f, 0.0f, 0.0f)); },
                                   glm::vec3(1.8f, 0.5f, 0.0f)},
                      OntoBodyCase{"made_trigger", [](GameObject&, BoxCollider& b) { b.SetTrigger(true); }, glm::vec3(0.4f, 0.5f, 0.0f),
                                   true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace bf::test
