#include "PhysicsFixture.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace bf::test {
namespace {

// A collider written against the public headers alone: it says what it is in a ShapeDesc and
// the world builds the simulation's shape.
class OrbCollider : public Collider {
public:
    float diameter = 1.0f;

protected:
    float Radius(const glm::vec3& scale) const { return diameter * 0.5f * std::max({scale.x, scale.y, scale.z}); }
    glm::vec3 ClosestPointLocal(const glm::vec3& point, const glm::vec3& scale) const override {
        float r = Radius(scale);
        float length = glm::length(point);
        return length <= r ? point : point * (r / length);
    }
    bool RaycastLocal(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const glm::vec3& scale,
                      float& distance, glm::vec3& normal) const override {
        float r = Radius(scale);
        float b = glm::dot(origin, direction);
        float disc = b * b - (glm::dot(origin, origin) - r * r);
        if (disc < 0.0f || -b - std::sqrt(disc) < 0.0f || -b - std::sqrt(disc) > maxDistance)
            return false;
        distance = -b - std::sqrt(disc);
        normal = glm::normalize(origin + direction * distance);
        return true;
    }
    glm::vec3 WorldExtents(const glm::mat3&, const glm::vec3& scale) const override { return glm::vec3(Radius(scale)); }
    ShapeDesc Describe(const glm::vec3& scale) const override {
        ShapeDesc shape;
        shape.kind = ShapeKind::Sphere;
        shape.radius = Radius(scale);
        shape.center = center();
        return shape;
    }
};

TEST_F(PhysicsTest, ColliderOutsideTheEngineCollidesAndIsQueried) {
    Ground();
    GameObject* orb = GameObject::Create("Orb");
    orb->transform().SetPosition(glm::vec3(0.0f, 3.0f, 0.0f));
    orb->transform().SetLocalScale(glm::vec3(2.0f));
    orb->AddComponent<OrbCollider>();
    auto* recorder = orb->AddComponent<Recorder>();
    orb->AddComponent<Rigidbody>();
    Step(150);
    EXPECT_NEAR(orb->transform().position().y, 1.0f, 0.02f) << "rests on the radius it described";
    EXPECT_EQ(recorder->Count("enter", "Ground"), 1);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(-5.0f, 1.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider, orb->GetComponent<OrbCollider>());
    EXPECT_NEAR(hit.point.x, -1.0f, 0.02f);
}

struct RestCase {
    const char* name;
    int kind; // 0 box, 1 sphere, 2 capsule
    glm::vec3 size;    // box size; sphere or capsule: radius, height, direction
    glm::vec3 scale;
    float restHeight;  // of the object's origin on the ground

    friend void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }
};

class RestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

// Each kind and axis reaches the simulation at the size the collider states.
TEST_P(RestTest, BodyRestsOnTheShapeItDescribes) {
    const RestCase& c = GetParam();
    Ground();
    GameObject* go = GameObject::Create(c.name);
    go->transform().SetPosition(glm::vec3(0.0f, c.restHeight + 0.3f, 0.0f));
    go->transform().SetLocalScale(c.scale);
    if (c.kind == 0) {
        go->AddComponent<BoxCollider>()->SetSize(c.size);
    } else if (c.kind == 1) {
        go->AddComponent<SphereCollider>()->SetRadius(c.size.x);
    } else {
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->SetRadius(c.size.x);
        capsule->SetHeight(c.size.y);
        capsule->SetDirection(static_cast<int>(c.size.z));
    }
    go->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Step(100);
    EXPECT_NEAR(go->transform().position().y, c.restHeight, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RestTest,
                         ::testing::Values(RestCase{"box", 0, {1.0f, 2.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, 1.0f},
                                           RestCase{"box_scaled", 0, {1.0f, 1.0f, 1.0f}, {1.0f, 3.0f, 1.0f}, 1.5f},
                                           RestCase{"sphere_scaled", 1, {0.5f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f}, 1.0f},
                                           RestCase{"capsule_y", 2, {0.25f, 2.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, 1.0f},
                                           RestCase{"capsule_y_scaled", 2, {0.25f, 1.0f, 1.0f}, {1.0f, 3.0f, 1.0f}, 1.5f},
                                           RestCase{"capsule_x", 2, {0.5f, 3.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.5f},
                                           RestCase{"capsule_z", 2, {0.5f, 3.0f, 2.0f}, {1.0f, 1.0f, 1.0f}, 0.5f}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PhysicsTest, ShapeFieldsChangedAtRunTimeReachTheSimulation) {
    GameObject* floor = Box("Floor", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(20.0f, 1.0f, 20.0f));
    Rigidbody* ball = Ball("Ball", glm::vec3(0.0f, 0.6f, 0.0f), 0.5f);
    Step(30);
    ASSERT_NEAR(ball->position().y, 0.5f, 0.02f);

    floor->GetComponent<BoxCollider>()->SetSize(glm::vec3(20.0f, 0.2f, 20.0f)); // the top drops from 0 to -0.4
    Step(30);
    EXPECT_NEAR(ball->position().y, 0.1f, 0.02f);

    ball->GetComponent<SphereCollider>()->SetRadius(0.25f);
    Step(30);
    EXPECT_NEAR(ball->position().y, -0.15f, 0.02f);
}

} // namespace
} // namespace bf::test
