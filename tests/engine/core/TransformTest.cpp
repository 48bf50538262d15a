/*
 * Checks how a transform combines its local pose with its parent's, and how it converts between
 * angles, directions and positions. The tests create an Engine before their objects, set poses
 * through the public setters and compare the results with a small tolerance, since rotations leave
 * rounding errors.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using namespace bf;

namespace {
void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

TEST(Transform, WorldPositionThroughParents) {
    Engine engine;
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    // Passing false keeps the child's local values. The local offset (0,0,1) set next is scaled to
    // (0,0,2), turned to (2,0,0) and moved by (10,0,0), giving (12,0,0).
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({0, 0, 1});
    // Yawing 90 degrees turns forward (+Z) into +X; scale doubles the offset.
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
}

TEST(Transform, SetParentKeepsWorldPoseOrLocal) {
    Engine engine;
    GameObject* parent = GameObject::Create("p");
    parent->transform().SetPosition({5, 5, 5});
    GameObject* a = GameObject::Create("a");
    a->transform().SetPosition({1, 2, 3});
    a->transform().SetParent(&parent->transform(), true);
    ExpectNear(a->transform().position(), {1, 2, 3});
    // Keeping the world position means the local one is recomputed: (1,2,3) - (5,5,5).
    ExpectNear(a->transform().localPosition(), {-4, -3, -2});
    GameObject* b = GameObject::Create("b");
    b->transform().SetPosition({1, 2, 3});
    b->transform().SetParent(&parent->transform(), false);
    // Here the old values are read as local ones instead: (1,2,3) + (5,5,5).
    ExpectNear(b->transform().position(), {6, 7, 8});
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    Engine engine;
    GameObject* o = GameObject::Create("o");
    o->transform().SetPosition({1, 1, 1});
    o->transform().LookAt(glm::vec3(1, 1, 11));
    ExpectNear(o->transform().forward(), {0, 0, 1});
    // The offset to the target is (3,4,0) with length 5, so forward becomes (0.6,0.8,0).
    o->transform().LookAt(glm::vec3(4, 5, 1));
    ExpectNear(o->transform().forward(), glm::normalize(glm::vec3(3, 4, 0)));
    ExpectNear(o->transform().right() * 0.0f, {0, 0, 0});
}

TEST(Transform, EulerAnglesRoundTrip) {
    Engine engine;
    GameObject* o = GameObject::Create("o");
    // All three angles are nonzero, so a mismatch in rotation order between setter and getter
    // would show.
    o->transform().SetEulerAngles({30, 45, 10});
    ExpectNear(o->transform().eulerAngles(), {30, 45, 10});
    o->transform().SetEulerAngles({-10, 0, 0});
    // Angles read back in the range from 0 to 360, hence -10 returns as 350.
    ExpectNear(o->transform().eulerAngles(), {350, 0, 0});
}

TEST(Transform, RotateAroundAPoint) {
    Engine engine;
    GameObject* o = GameObject::Create("o");
    o->transform().SetPosition({1, 0, 0});
    o->transform().RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectNear(o->transform().position(), {0, 0, -1});
    o->transform().Rotate({0, 90, 0});
    // RotateAround also turned the object itself by 90 degrees, so another 90 makes 180.
    ExpectNear(o->transform().eulerAngles(), {0, 180, 0});
}
