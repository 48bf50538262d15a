/*
 * Checks stateless helpers for layer masks, axis rotation and rectangle overlap with tables of
 * inputs and small hand-built layouts. The cases concentrate on borders: the sign bit of a mask,
 * an axis of zero length and rectangles that merely touch.
 */
#include "ShootingTestSupport.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "shooting/UtilityManager.h"

#include <cmath>

using namespace bf;

namespace {

class UtilityManagerTest : public test::ShootingFixture {};

TEST_F(UtilityManagerTest, LayerMaskTestIsSigned) {
    GameObject* object = GameObject::Create("Thing");
    struct Case {
        int layer;
        uint32_t mask;
        bool expected;
    };
    // Layer 31 fails even with its bit set, because that bit alone is negative as a signed number.
    // Layer 30 is the highest that can match.
    const Case cases[] = {
        {8, 256u, true},           {8, 255u, false},          {0, 1u, true},
        {30, 1u << 30, true},      {31, 0xFFFFFFFFu, false},  {31, 1u << 31, false},
        {5, 0xFFFFFFFFu, true},    {5, 0u, false},
    };
    for (const Case& c : cases) {
        object->layer = c.layer;
        EXPECT_EQ(UtilityManager::IsInLayerMask(*object, c.mask), c.expected) << "layer " << c.layer << " mask " << c.mask;
    }
}

TEST_F(UtilityManagerTest, RotatesAboutAnAxis) {
    // A quarter turn about +Y takes +X to -Z. A zero axis gives no direction to turn about, so the
    // vector comes back unchanged.
    glm::vec3 turned = UtilityManager::V3RotateAround({1, 0, 0}, {0, 1, 0}, 90.0f);
    EXPECT_NEAR(glm::distance(turned, glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
    EXPECT_EQ(UtilityManager::V3RotateAround({1, 2, 3}, {0, 0, 0}, 45.0f), glm::vec3(1, 2, 3));
}

TEST_F(UtilityManagerTest, RectanglesThatShareAnEdgeDoNotOverlap) {
    mEngine->BeginBuild();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // Anchors and pivot are zero, so position is the lower left corner and the box reaches to
    // position plus size.
    auto box = [&](glm::vec2 position, glm::vec2 size) {
        GameObject* object = RectTransform::CreateObject("Box", &canvas->transform());
        auto* rect = object->GetComponent<RectTransform>();
        rect->Set({0, 0}, {0, 0}, {0, 0}, position, size);
        // Applied at once, because no frame runs before the overlap checks.
        rect->ApplyLayout();
        return rect;
    };
    RectTransform* a = box({0, 0}, {100, 100});
    RectTransform* touching = box({100, 0}, {100, 100});
    RectTransform* corner = box({100, 100}, {50, 50});
    // Covers x from 99 to 199 and y from 50 to 150, which leaves a strip one unit wide in common
    // with the first box.
    RectTransform* overlapping = box({99, 50}, {100, 100});
    RectTransform* inside = box({10, 10}, {20, 20});
    mEngine->EndBuild();
    EXPECT_FALSE(UtilityManager::IsRectTransformOverlap(*a, *touching));
    // The same pair in swapped order: the result must not depend on which rectangle comes first.
    EXPECT_FALSE(UtilityManager::IsRectTransformOverlap(*touching, *a));
    EXPECT_FALSE(UtilityManager::IsRectTransformOverlap(*a, *corner));
    EXPECT_TRUE(UtilityManager::IsRectTransformOverlap(*a, *overlapping));
    EXPECT_TRUE(UtilityManager::IsRectTransformOverlap(*inside, *a));
}

} // namespace
