// The preview's look: a line in a dotted material becomes round camera-facing dots a fixed
// world distance apart, each as wide as the line there, with a faint copy for what the scene
// hides; a plain line stays a ribbon with no copy.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/LinePass.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <memory>

namespace bf {
namespace {

class LinePassTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        engine = std::make_unique<Engine>();
        SceneManager::RegisterBuilder("LinePassTest", [](Scene&) {});
        SceneManager::LoadSceneNow("LinePassTest");
        line = GameObject::Create("Line")->AddComponent<LineRenderer>();
        // Away from the camera, as a shot's path from behind the cannon: 10 m along +z.
        line->SetPositions({{0, 0, 10}, {0, 0, 5}, {0, 0, 0}});
        line->startWidth = 0.1f; // the far end (first point)
        line->endWidth = 0.3f;   // the launch end (last point)
    }
    void TearDown() override { engine.reset(); }

    std::unique_ptr<Engine> engine;
    LineRenderer* line = nullptr;
    const glm::vec3 camera{0.0f, 1.0f, -5.0f};
};

// The corners of dot `i` (six vertices a quad), its centre and its world width.
struct Dot {
    glm::vec3 centre;
    float width;
};
Dot DotAt(const std::vector<SpriteVertex>& v, size_t i) {
    const SpriteVertex& a = v[i * 6];
    const SpriteVertex& c = v[i * 6 + 2];
    return {(a.position + c.position) * 0.5f, glm::distance(a.position, c.position) / std::sqrt(2.0f)};
}

TEST_F(LinePassTest, ADottedLineIsDotsSpacedFromItsLastPointAndSizedByItsWidth) {
    auto material = Material::Create("Dots", SpriteId::Circle);
    material->dotSpacing = 1.0f;
    material->hiddenAlpha = 0.5f;
    line->SetMaterial(material);
    SpriteLayers out;
    LinePass::AddLine(*line, camera, 0.0f, out);
    ASSERT_EQ(out.alpha.size(), 11u * 6u) << "a dot each metre over 10 m, both ends included";
    Dot launch = DotAt(out.alpha, 0);
    Dot far = DotAt(out.alpha, 10);
    EXPECT_NEAR(glm::distance(launch.centre, glm::vec3(0, 0, 0)), 0.0f, 1e-4f) << "counted from the last point";
    EXPECT_NEAR(glm::distance(DotAt(out.alpha, 3).centre, glm::vec3(0, 0, 3)), 0.0f, 1e-4f);
    EXPECT_NEAR(launch.width, 0.3f, 1e-4f);
    EXPECT_NEAR(far.width, 0.1f, 1e-4f);
    // Facing the camera: each dot lies across the line of sight.
    glm::vec3 across = out.alpha[1].position - out.alpha[0].position;
    EXPECT_NEAR(glm::dot(glm::normalize(across), glm::normalize(camera - launch.centre)), 0.0f, 1e-4f);
    ASSERT_EQ(out.hidden.size(), out.alpha.size()) << "the see-through copy";
    EXPECT_EQ(out.hidden[0].color.a, static_cast<uint8_t>(out.alpha[0].color.a * 0.5f));
}

TEST_F(LinePassTest, APlainLineStaysARibbonWithNothingSeenThroughTheScene) {
    line->SetMaterial(Material::Create("Plain"));
    SpriteLayers out;
    LinePass::AddLine(*line, camera, 0.0f, out);
    EXPECT_EQ(out.alpha.size(), 2u * 6u) << "two segments of two triangles";
    EXPECT_TRUE(out.hidden.empty());
}

} // namespace
} // namespace bf
