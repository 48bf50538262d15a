/*
 * Checks what raycasts, linecasts and sphere overlaps report, with shapes placed so that the
 * expected distances can be worked out by hand. Many tests query right after building the scene,
 * without a step, so a query must itself bring new and moved colliders up to date. The later tests
 * hold that work to a budget through the world's syncedCount and check that a destroyed object
 * leaves nothing for a query or a step to find. A unit box reaches 0.5 from its centre, so one at
 * z = 5 is first met at 4.5.
 */
#include "PhysicsFixture.h"

#include <glm/gtc/quaternion.hpp>

namespace bf::test {
namespace {

struct MaskCase {
    const char* name;
    int layer;
    uint32_t mask;
    bool hit;
};

class RayMaskTest : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RayMaskTest, LayerMaskDecidesWhatTheRaySees) {
    GameObject* box = Box("Box", glm::vec3(0.0f, 0.0f, 5.0f));
    box->layer = GetParam().layer;
    RaycastHit hit;
    // The default mask is tested by leaving distance and mask out, so those rows check the
    // defaults of the call itself.
    bool found = GetParam().mask == Physics::DefaultRaycastLayers
                     ? Physics::Raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), hit)
                     : Physics::Raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), hit, 100.0f, GetParam().mask);
    EXPECT_EQ(found, GetParam().hit);
}

// A mask holds one bit per layer: layer 5 misses 1u << 6, and layer 31 needs the top bit, which
// the unsigned literal keeps well defined to shift into.
INSTANTIATE_TEST_SUITE_P(Layers, RayMaskTest,
                         ::testing::Values(MaskCase{"default_sees_layer0", 0, Physics::DefaultRaycastLayers, true},
                                           MaskCase{"default_skips_ignore_raycast", 2, Physics::DefaultRaycastLayers, false},
                                           MaskCase{"all_layers_sees_layer2", 2, Physics::AllLayers, true},
                                           MaskCase{"mask_of_other_layer", 5, 1u << 6, false},
                                           MaskCase{"mask_of_own_layer", 31, 1u << 31, true},
                                           MaskCase{"empty_mask", 0, 0u, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PhysicsTest, RaycastReportsNearestHitDetails) {
    GameObject* near = Box("Near", glm::vec3(0.0f, 0.0f, 5.0f));
    Box("Far", glm::vec3(0.0f, 0.0f, 9.0f));
    RaycastHit hit;
    // The direction has length 2, yet the distance expected below is 4.5 world units and not 2.25:
    // it must not be counted in lengths of the direction.
    ASSERT_TRUE(Physics::Raycast(Ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 2.0f)}, hit));
    EXPECT_EQ(hit.collider, near->GetComponent<Collider>());
    EXPECT_EQ(hit.transform, &near->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), 4.4f)) << "max distance";
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f)));
}

TEST_F(PhysicsTest, RaySeesShapesWhereTheirTransformsAreNow) {
    GameObject* box = Box("Box", glm::vec3(0.0f, 0.0f, 5.0f));
    box->transform().SetPosition(glm::vec3(0.0f, 0.0f, 20.0f));
    // Scaled by 4 along z, the box reaches 2 units from its centre: 20 - 2 = 18. A shape kept from
    // creation would be hit at 4.5.
    box->transform().SetLocalScale(glm::vec3(1.0f, 1.0f, 4.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), hit));
    EXPECT_NEAR(hit.distance, 18.0f, 1e-4f);
}

TEST_F(PhysicsTest, RaycastAllOnColumnOfBlocks) {
    GameObject* ground = Ground();
    std::vector<Rigidbody*> column;
    for (int i = 0; i < 5; ++i) {
        column.push_back(DynamicBox("Block" + std::to_string(i), glm::vec3(0.0f, 0.5f + static_cast<float>(i), 0.0f)));
        column.back()->SetKinematic(true);
    }
    // Hits come nearest first. The block tops lie at y = 5, 4, 3, 2 and 1, so hits[0] belongs to
    // column[4] and the ground comes last.
    std::vector<RaycastHit> hits = Physics::RaycastAll(glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), 20.0f);
    ASSERT_EQ(hits.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(hits[static_cast<size_t>(i)].rigidbody, column[static_cast<size_t>(4 - i)]) << i;
        EXPECT_NEAR(hits[static_cast<size_t>(i)].point.y, 5.0f - static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(hits[static_cast<size_t>(i)].normal.y, 1.0f, 1e-5f);
    }
    EXPECT_EQ(hits[5].collider, ground->GetComponent<Collider>());
    // A short probe from inside a block sees the block below, not its own.
    hits = Physics::RaycastAll(glm::vec3(0.0f, 2.1f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), 0.6f);
    // Block2 spans y = 2 to 3 and holds the origin. The probe ends at 1.5, so the top of Block1 at
    // y = 2 is within reach and Block0 is not.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].rigidbody, column[1]);
}

TEST_F(PhysicsTest, QueriesSkipTriggersUnlessAsked) {
    GameObject* zone = Box("Zone", glm::vec3(0.0f, 0.0f, 5.0f));
    zone->GetComponent<Collider>()->SetTrigger(true);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), hit));
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), hit, 100.0f, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_TRUE(Physics::OverlapSphere(glm::vec3(0.0f, 0.0f, 5.0f), 1.0f).empty());
    EXPECT_EQ(Physics::OverlapSphere(glm::vec3(0.0f, 0.0f, 5.0f), 1.0f, Physics::AllLayers, QueryTriggerInteraction::Collide).size(), 1u);
}

TEST_F(PhysicsTest, LinecastStopsAtItsEnd) {
    Box("Wall", glm::vec3(0.0f, 0.0f, 5.0f));
    RaycastHit hit;
    // The segment's length is the limit: this one ends at 4, before the face at 4.5, while the
    // next one, to 6, passes through the wall.
    EXPECT_FALSE(Physics::Linecast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 4.0f)));
    ASSERT_TRUE(Physics::Linecast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 6.0f), hit));
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-5f);
    // Start and end coincide, which leaves no direction to cast along; the answer is a miss.
    EXPECT_FALSE(Physics::Linecast(glm::vec3(0.0f), glm::vec3(0.0f)));
}

TEST_F(PhysicsTest, OverlapSphereUsesClosestPointsAndLayers) {
    GameObject* a = Box("A", glm::vec3(2.0f, 0.0f, 0.0f)); // surface at 1.5
    GameObject* b = Box("B", glm::vec3(0.0f, 3.0f, 0.0f)); // surface at 2.5
    b->layer = 4;
    Rigidbody* c = Ball("C", glm::vec3(-2.2f, 0.0f, 0.0f), 0.5f); // surface at 1.7
    c->SetKinematic(true);

    auto names = [](const std::vector<Collider*>& colliders) {
        std::vector<std::string> out;
        for (Collider* col : colliders)
            out.push_back(col->name());
        return out;
    };
    // Radius 1.6 reaches A's surface at 1.5 but stops short of C's at 1.7. Going by centres, A at
    // 2 would be missed.
    EXPECT_EQ(names(Physics::OverlapSphere(glm::vec3(0.0f), 1.6f)), std::vector<std::string>{"A"});
    // The vectors are compared element by element, so the order of the results counts too.
    EXPECT_EQ(names(Physics::OverlapSphere(glm::vec3(0.0f), 2.6f)), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(names(Physics::OverlapSphere(glm::vec3(0.0f), 2.6f, ~(1u << 4))), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Physics::OverlapSphere(glm::vec3(2.0f, 0.0f, 0.0f), 0.0f).size(), 1u) << "a centre inside counts";
    a->SetActive(false);
    EXPECT_EQ(names(Physics::OverlapSphere(glm::vec3(0.0f), 2.6f)), (std::vector<std::string>{"B", "C"}));
}

TEST_F(PhysicsTest, ShapesGeometry) {
    GameObject* box = Box("Box", glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(2.0f, 1.0f, 1.0f));
    box->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    box->transform().SetLocalScale(glm::vec3(2.0f));
    // Size (2, 1, 1) scaled by 2 is (4, 2, 2). The quarter turn about y swaps x and z, so the
    // half-sizes along the world axes are (1, 1, 2).
    Bounds b = box->GetComponent<Collider>()->bounds();
    EXPECT_NEAR(b.center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.z, 2.0f, 1e-5f);
    EXPECT_NEAR(b.min().y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.size().z, 4.0f, 1e-5f);
    glm::vec3 p = box->GetComponent<Collider>()->ClosestPoint(glm::vec3(1.0f, 10.0f, 3.0f));
    EXPECT_NEAR(p.y, 3.0f, 1e-5f);

    GameObject* capsule = GameObject::Create("Capsule");
    auto* cap = capsule->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    // The height includes both rounded ends: 3 in total puts the top at 1 + 1.5 = 2.5 and leaves a
    // straight part from y = 0 to 2.
    cap->SetHeight(3.0f);
    cap->SetCenter(glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(cap->bounds().max().y, 2.5f, 1e-5f);
    RaycastHit hit;
    // At y = 2.2 the ray is 0.2 above the centre of the upper end, so it meets the surface at x =
    // -sqrt(0.25 - 0.04), about -0.458.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(-5.0f, 2.2f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider, cap);
    EXPECT_LT(hit.point.x, -0.2f);
    EXPECT_GT(hit.point.x, -0.5f) << "the rounded end is hit off its rim";
    ASSERT_TRUE(Physics::Raycast(glm::vec3(-5.0f, 1.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f), hit));
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);

    auto* sphere = GameObject::Create("Sphere")->AddComponent<SphereCollider>();
    sphere->transform().SetPosition(glm::vec3(10.0f, 0.0f, 0.0f));
    // The sphere stays round under uneven scale and takes the largest factor: 0.5 * 3 = 1.5, so
    // its point nearest the origin is at 10 - 1.5 = 8.5.
    sphere->transform().SetLocalScale(glm::vec3(1.0f, 3.0f, 1.0f));
    EXPECT_NEAR(sphere->bounds().extents.x, 1.5f, 1e-5f);
    EXPECT_NEAR(glm::length(sphere->ClosestPoint(glm::vec3(0.0f)) - glm::vec3(8.5f, 0.0f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, BufferQueriesMatchTheReturningOnesAndReuseTheirBuffer) {
    Ground();
    for (int i = 0; i < 3; ++i)
        Box("Block" + std::to_string(i), glm::vec3(0.0f, 0.5f + static_cast<float>(i), 0.0f));
    const glm::vec3 top(0.0f, 10.0f, 0.0f), down(0.0f, -1.0f, 0.0f);
    std::vector<RaycastHit> hits(8); // stale entries are dropped, not appended to
    ASSERT_EQ(Physics::RaycastAll(top, down, hits, 20.0f), 4u);
    const std::vector<RaycastHit> returned = Physics::RaycastAll(top, down, 20.0f);
    ASSERT_EQ(hits.size(), returned.size());
    for (size_t i = 0; i < hits.size(); ++i)
        EXPECT_EQ(hits[i].collider, returned[i].collider) << i;
    const RaycastHit* storage = hits.data();
    EXPECT_EQ(Physics::RaycastAll(glm::vec3(0.0f, 2.1f, 0.0f), down, hits, 0.6f), 1u);
    EXPECT_EQ(hits.data(), storage) << "a buffer with room is reused";
    EXPECT_EQ(Physics::RaycastAll(top, glm::vec3(0.0f), hits), 0u) << "bad input empties it";

    std::vector<Collider*> colliders{nullptr, nullptr};
    // The sphere spans y = 0.9 to 2.1. It reaches past the top of Block0 at 1 and the bottom of
    // Block2 at 2, with Block1 in between; the ground at 0 is too far.
    ASSERT_EQ(Physics::OverlapSphere(glm::vec3(0.0f, 1.5f, 0.0f), 0.6f, colliders), 3u);
    EXPECT_EQ(colliders, Physics::OverlapSphere(glm::vec3(0.0f, 1.5f, 0.0f), 0.6f));
    EXPECT_EQ(Physics::OverlapSphere(glm::vec3(0.0f), -1.0f, colliders), 0u);
    EXPECT_TRUE(colliders.empty());
}

TEST_F(PhysicsTest, BadQueryInputFindsNothing) {
    Box("Box", glm::vec3(0.0f));
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(0.0f), hit));
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), hit, -1.0f));
    EXPECT_TRUE(Physics::OverlapSphere(glm::vec3(0.0f), -1.0f).empty());
    // NaN compares false with everything, so a check for a negative radius alone would let it
    // through. The centre lies inside the box, where even radius 0 would find it.
    EXPECT_TRUE(Physics::OverlapSphere(glm::vec3(0.0f), std::nanf("")).empty());
}

} // namespace
} // namespace bf::test

namespace bf::test {

// Queries sync only what changed since the last one: the trajectory preview and each block's
// start cast dozens of rays a frame, and each used to walk the whole world.
TEST_F(PhysicsTest, QueriesOfOneFrameSeeWhatMovedWithoutSyncingTheWorld) {
    Ground();
    // The fillers lie behind the rays, which start at z = 0 and run towards +z. They make a walk
    // of the whole world large enough to show in the count.
    for (int i = 0; i < 40; ++i)
        Box("Filler" + std::to_string(i), glm::vec3(static_cast<float>(i) * 2.0f - 40.0f, 0.5f, -30.0f));
    GameObject* wall = Box("Wall", glm::vec3(0.0f, 1.0f, 10.0f));
    GameObject* group = GameObject::Create("Group");
    GameObject* child = Box("Child", glm::vec3(0.0f));
    child->transform().SetParent(&group->transform(), false);
    group->transform().SetPosition(glm::vec3(5.0f, 1.0f, 10.0f));
    Rigidbody* body = DynamicBox("Body", glm::vec3(-5.0f, 1.0f, 10.0f));
    engine.Frame();

    PhysicsWorld& world = PhysicsWorld::Get();
    // -1 stands for a miss, which no real distance can equal. x picks the target: 0 the wall, 5
    // the child, -5 the body.
    auto distanceAlongZ = [](float x) {
        RaycastHit hit;
        return Physics::Raycast(glm::vec3(x, 1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f), hit) ? hit.distance : -1.0f;
    };
    ASSERT_NEAR(distanceAlongZ(0.0f), 9.5f, 1e-4f);
    // Read after the first query, so that taking in the new objects is not counted.
    uint64_t synced = world.syncedCount();
    for (int i = 0; i < 30; ++i) {
        float z = 10.0f + static_cast<float>(i) * 0.1f;
        wall->transform().SetPosition(glm::vec3(0.0f, 1.0f, z));
        EXPECT_NEAR(distanceAlongZ(0.0f), z - 0.5f, 1e-4f) << i;
    }
    group->transform().SetPosition(glm::vec3(5.0f, 1.0f, 14.0f)); // moves the child's collider
    EXPECT_NEAR(distanceAlongZ(5.0f), 13.5f, 1e-4f);
    body->transform().SetPosition(glm::vec3(-5.0f, 1.0f, 16.0f)); // teleports the body
    EXPECT_NEAR(distanceAlongZ(-5.0f), 15.5f, 1e-4f);
    EXPECT_EQ(Physics::OverlapSphere(glm::vec3(-5.0f, 1.0f, 16.0f), 0.2f).size(), 1u);
    // 30 wall moves, the child's collider, the body and its collider; one walk of the world is 44.
    EXPECT_LE(world.syncedCount() - synced, 33u) << "no query walked the world";

    engine.Frame();
    body->GetComponent<BoxCollider>()->SetSize(glm::vec3(1.0f, 1.0f, 3.0f));
    EXPECT_NEAR(distanceAlongZ(-5.0f), 14.5f, 1e-4f) << "a query picks up a changed setting";
}

// Moves its object and destroys it late in the frame: its transform is listed as changed when
// it goes.
class MoveAndGo : public Behaviour {
public:
    void LateUpdate() override {
        transform().SetPosition(glm::vec3(0.0f, 0.0f, 7.0f));
        Object::Destroy(&gameObject());
    }
};

TEST_F(PhysicsTest, AChangedTransformThatIsDestroyedIsForgotten) {
    GameObject* box = Box("Box", glm::vec3(0.0f, 0.0f, 5.0f));
    RaycastHit hit;
    // This query brings the collider into the world, so there is something that could be left
    // behind later.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), hit));
    box->AddComponent<MoveAndGo>();
    engine.Frame();
    engine.Frame();
    // The ray crosses both the first place, z = 5, and the last one, z = 7, so a shape left at
    // either would be hit.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), hit));
    // No expectation follows: the step just has to get through without the destroyed transform.
    Step();
}

} // namespace bf::test
