/*
 * Checks a perspective camera's mapping between screen pixels, rays and world points, and the
 * choice of the main camera. Expected values are worked out from the field of view and the aspect
 * ratio, then compared with the camera's answers in both directions. Screen positions are in
 * pixels with y counted up from the bottom, and their z is a depth in front of the camera. The
 * fixture sets the screen size, since the mapping depends on it.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bf {
namespace {

// Tangent of half the 60-degree field of view: the half height of the view at depth 1.
constexpr float cTan30 = 0.57735027f;

// Compares each component by itself. Callers pass a looser tolerance for pixel results and for
// values that have gone through several float steps.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A 60-degree camera at the origin looking along +Z on a 540x960 portrait screen.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::SetScreenSize({540, 960});
        engine = std::make_unique<Engine>();
        SceneManager::RegisterBuilder("CameraTest", [](Scene&) {});
        SceneManager::LoadSceneNow("CameraTest");
        object = GameObject::Create("Main Camera");
        object->tag = "MainCamera";
        camera = object->AddComponent<Camera>();
        camera->fieldOfView = 60.0f;
        camera->nearClipPlane = 0.3f;
    }
    void TearDown() override {
        engine.reset();
        Input::Reset();
    }
    std::unique_ptr<Engine> engine;
    GameObject* object = nullptr;
    Camera* camera = nullptr;
};

// Pairs a pixel with its place in a -1 to 1 square. For (135, 600) on a 540x960 screen, 135 / 540
// * 2 - 1 = -0.5 and 600 / 960 * 2 - 1 = 0.25.
struct ScreenCase {
    glm::vec2 screen;
    glm::vec2 ndc; // expected normalised device position
};

TEST_F(CameraTest, RaysThroughCentreEdgesAndOffCentrePoints) {
    const float aspect = 540.0f / 960.0f;
    const ScreenCase cases[] = {
        {{270, 480}, {0, 0}},  {{270, 960}, {0, 1}},       {{540, 480}, {1, 0}},
        {{0, 0}, {-1, -1}},    {{405, 720}, {0.5f, 0.5f}}, {{135, 600}, {-0.5f, 0.25f}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen.x << "," << c.screen.y);
        // The point at depth 1 seen through this pixel. Only x is scaled by the aspect, as the
        // field of view is vertical. For (405, 720) this gives (0.5 * 0.57735 * 0.5625, 0.5 *
        // 0.57735, 1), about (0.1624, 0.2887, 1), and other depths are multiples of it.
        glm::vec3 local(c.ndc.x * cTan30 * aspect, c.ndc.y * cTan30, 1.0f);
        Ray ray = camera->ScreenPointToRay(glm::vec3(c.screen, 0.0f));
        ExpectVec(ray.direction, glm::normalize(local));
        ExpectVec(ray.origin, local * 0.3f); // on the near plane
        // Depth is the distance along the view axis, not along the ray.
        ExpectVec(camera->ScreenToWorldPoint(glm::vec3(c.screen, 10.0f)), local * 10.0f);
        ExpectVec(camera->WorldToScreenPoint(local * 7.0f), glm::vec3(c.screen, 7.0f), 1e-3f);
    }
    ExpectVec(camera->ScreenToWorldPoint({405, 720, 10}), {1.62380f, 2.88675f, 10.0f});
}

TEST_F(CameraTest, MovedAndTurnedCameraMapsAlongItsForward) {
    object->transform().SetPosition({0.0f, 5.0f, -10.0f});
    object->transform().LookAt(glm::vec3(0.0f));
    glm::vec3 forward = glm::normalize(glm::vec3(0.0f, -5.0f, 10.0f));
    Ray centre = camera->ScreenPointToRay({270, 480, 0});
    ExpectVec(centre.direction, forward);
    // The camera stands sqrt(5 * 5 + 10 * 10) from the origin, and at the screen centre depth and
    // distance are equal, so this pixel must map back to the origin.
    ExpectVec(camera->ScreenToWorldPoint({270, 480, std::sqrt(125.0f)}), glm::vec3(0.0f), 1e-3f);
    // Right on the screen is +X in the world for a camera looking along +Z.
    EXPECT_GT(camera->ScreenPointToRay({500, 480, 0}).direction.x, 0.1f);
    // A point hit at ray distance d maps (with depth d) slightly beyond it off the centre.
    Ray off = camera->ScreenPointToRay({500, 900, 0});
    glm::vec3 hit = off.GetPoint(12.0f);
    // For this pixel the point at depth 1 is about 1.154 from the camera, so depth 12 lies about
    // 13.85 away.
    glm::vec3 mapped = camera->ScreenToWorldPoint({500, 900, 12.0f});
    EXPECT_GT(glm::distance(mapped, object->transform().position()), glm::distance(hit, object->transform().position()));
    ExpectVec(glm::normalize(mapped - object->transform().position()), off.direction, 1e-3f);
}

TEST_F(CameraTest, MainIsTheActiveEnabledTaggedCamera) {
    GameObject* other = GameObject::Create("Other");
    // Active and enabled but without the tag, so a main camera picked by anything other than the
    // tag would show up below.
    other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is never the main one";
    camera->SetEnabled(true);
    // The component stays enabled here, so this checks the object's active state apart from the
    // component's own switch.
    object->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    object->SetActive(true);
    EXPECT_EQ(Camera::main(), camera);
}

} // namespace
} // namespace bf
