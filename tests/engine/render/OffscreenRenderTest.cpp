/*
 * Renders a small known scene into an offscreen image and checks single pixels, a screenshot file
 * and the number of draw calls. The fixture builds the ground, a red box, and a canvas with a blue
 * panel and a label; a frame then draws them, and the pixels are read back from the renderer or
 * from the written PNG. Pixel positions count up from the bottom left, while rows in the PNG count
 * down from the top. The last test adds many widgets, a line and particles to the same scene.
 */
#include "OffscreenSceneTest.h"
#include "TestSandbox.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

namespace bf {
namespace {

// A known scene drawn through SDL's offscreen driver: sky, ground, a red box, a UI image.
class OffscreenRenderTest : public OffscreenSceneTest {
protected:
    void SetUp() override {
        OffscreenSceneTest::SetUp();
        // Camera and target share the height 2, so the view is level: the horizon is at mid-screen
        // and the box, also at height 2, is centred.
        AddMainCamera({0.0f, 2.0f, -10.0f}, {0.0f, 2.0f, 0.0f});

        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetLocalScale({200.0f, 1.0f, 200.0f});
        ground->AddComponent<MeshRenderer>(MeshKind::Plane, glm::vec4(0.55f, 0.75f, 0.45f, 1.0f));

        GameObject* box = GameObject::Create("Box");
        box->transform().SetPosition({0.0f, 2.0f, 0.0f});
        box->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
        box->AddComponent<MeshRenderer>(MeshKind::Box, glm::vec4(0.9f, 0.1f, 0.1f, 1.0f));

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* panel = RectTransform::CreateObject("Panel", &canvas->transform());
        auto* rt = panel->GetComponent<RectTransform>();
        rt->Set({0, 0}, {0, 0}, {0, 0}, {40, 40}, {160, 160}); // bottom left, 160 reference units
        panel->AddComponent<Image>(SpriteId::White)->color = glm::vec4(0.1f, 0.2f, 0.95f, 1.0f);
        GameObject* label = RectTransform::CreateObject("Label", &canvas->transform());
        // The anchors span the whole top edge, so a width of 0 means the canvas width. The strip
        // starts 40 units below the top and is 120 high.
        label->GetComponent<RectTransform>()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {0, 120});
        label->AddComponent<Text>("Level 12 ★", 72)->color = glm::vec4(1.0f, 0.85f, 0.2f, 1.0f);
    }

};

TEST_F(OffscreenRenderTest, PixelsShowSkyBoxAndUi) {
    engine->Frame();
    PixelImage image = renderer->RenderToPixels();
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    // Written before the checks, so the picture is there to look at when one of them fails.
    image.WritePng(std::filesystem::path(BF_BINARY_DIR) / "offscreen_known_scene.png");

    glm::u8vec4 sky = image.At(270, 930);
    EXPECT_GT(sky.b, sky.r + 40) << "sky near the top is blue";
    EXPECT_GT(sky.b, 180);

    glm::u8vec4 box = image.At(270, 480); // the box sits in the middle of the view
    // The box is lit, so its colour is only bounded loosely, unlike the panel below.
    EXPECT_GT(box.r, 120);
    EXPECT_LT(box.g, 60);
    EXPECT_LT(box.b, 60);

    // The panel: 40..200 reference units = 30..150 pixels at 540/720.
    glm::u8vec4 ui = image.At(90, 90);
    // The panel's colour comes through unshaded: 0.1, 0.2 and 0.95 times 255 are about 26, 51 and
    // 242, with 3 allowed for rounding.
    EXPECT_NEAR(ui.r, 26, 3);
    EXPECT_NEAR(ui.g, 51, 3);
    EXPECT_NEAR(ui.b, 242, 3);

    // Row 150 is well below the horizon at 480, and column 270 is right of the panel, which ends
    // at 150.
    glm::u8vec4 ground = image.At(270, 150);
    EXPECT_GT(ground.g, ground.b) << "the ground below the horizon is green";
    EXPECT_GT(renderer->drawCalls(), 0);
    // The ground and the box; the UI elements are not counted as instances.
    EXPECT_EQ(renderer->instances(), 2);
}

TEST_F(OffscreenRenderTest, RequestedScreenshotIsWrittenAsPng) {
    auto path = test::TestSandbox::Current().dataFolder() / "shot.png";
    // The request has to come before the frame, which is what writes the file.
    renderer->RequestScreenshot(path);
    engine->Frame();
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels fixes the pixel size at 4 bytes, whatever the file holds; the offset
    // below depends on it.
    unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // PNG rows run top down: the panel is near the bottom left.
    const unsigned char* ui = pixels + (static_cast<size_t>(h - 1 - 90) * w + 90) * 4;
    EXPECT_GT(ui[2], 200);
    stbi_image_free(pixels);
    std::filesystem::remove(path);
}

} // namespace
} // namespace bf

namespace bf {
namespace {

// Every widget kind at once, for a look at the picture (written next to the test build).
TEST_F(OffscreenRenderTest, ShowcaseDrawsDashedLineParticlesAndWidgets) {
    // The canvas made by the fixture is reused, so its panel and label are in this picture too.
    GameObject* canvas = GameObject::Find("Canvas");
    // Places an image by its centre: both anchors are the same point, so the size is absolute and
    // does not stretch with the canvas. The image is returned so that callers can set its fill
    // afterwards.
    auto add = [&](const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, SpriteId sprite, glm::vec4 color,
                   ImageType type = ImageType::Simple) {
        GameObject* o = RectTransform::CreateObject(name, &canvas->transform());
        o->GetComponent<RectTransform>()->Set(anchor, anchor, {0.5f, 0.5f}, pos, size);
        auto* image = o->AddComponent<Image>(sprite, type);
        image->color = color;
        return image;
    };
    add("Bar", {0.5f, 1}, {0, -200}, {560, 56}, SpriteId::Bar, {0.1f, 0.12f, 0.2f, 0.6f}, ImageType::Sliced);
    // 12 units smaller than the bar both ways and centred on it, which leaves a rim of 6 on each
    // side. It is added after the bar so as to lie on top.
    Image* fill = add("Fill", {0.5f, 1}, {0, -200}, {548, 44}, SpriteId::Bar, {0.35f, 0.9f, 0.35f, 1}, ImageType::Filled);
    fill->SetFillAmount(0.62f);
    add("Panel", {0.5f, 0}, {0, 150}, {680, 230}, SpriteId::RoundedPanel, {1, 1, 1, 0.85f}, ImageType::Sliced);
    const SpriteId icons[] = {SpriteId::Circle, SpriteId::Dot, SpriteId::Crosshair, SpriteId::Arrow};
    for (int i = 0; i < 4; ++i) {
        // Centres fall at -240, -80, 80 and 240, so slots 140 wide leave gaps of 20.
        glm::vec2 p(-240 + i * 160, 150);
        add("Slot", {0.5f, 0}, p, {140, 160}, SpriteId::Button, i == 0 ? glm::vec4(1, 0.8f, 0.25f, 1) : glm::vec4(0.35f, 0.6f, 1, 1), ImageType::Sliced);
        add("Icon", {0.5f, 0}, p + glm::vec2(0, 14), {90, 90}, icons[i], {1, 1, 1, 1});
        GameObject* t = RectTransform::CreateObject("Count", &canvas->transform());
        t->GetComponent<RectTransform>()->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, p + glm::vec2(0, -52), {140, 50});
        // The first slot shows 10, the others X3, X6 and X9.
        t->AddComponent<Text>(i == 0 ? "10" : "X" + std::to_string(i * 3), 36);
    }
    const SpriteId row[] = {SpriteId::Star, SpriteId::Sound, SpriteId::Music,   SpriteId::Vibration, SpriteId::Lock,
                            SpriteId::Gear, SpriteId::Restart, SpriteId::Check, SpriteId::Cross,     SpriteId::Video};
    for (int i = 0; i < 10; ++i)
        add("Icon", {0.5f, 0.5f}, {-300 + i * 66, 200}, {60, 60}, row[i], {1, 1, 1, 1});
    Image* radial = add("Radial", {0.5f, 0.5f}, {-250, 60}, {120, 120}, SpriteId::Ring, {1, 0.85f, 0.2f, 1}, ImageType::Filled);
    radial->fillMethod = FillMethod::Radial360;
    radial->fillOrigin = 2;
    radial->SetFillAmount(0.7f);

    GameObject* lineObject = GameObject::Create("Preview");
    auto* line = lineObject->AddComponent<LineRenderer>();
    line->SetMaterial(Material::Create("Dashed", SpriteId::DashedLine));
    line->material()->SetTextureScale("_MainTex", {6.0f, 0.98f});
    line->startWidth = 0.5f;
    line->endWidth = 0.2f;
    line->colorGradient.SetKeys({{glm::vec3(1.0f), 0.0f}, {glm::vec3(1.0f, 0.9f, 0.3f), 1.0f}}, {{1.0f, 0.0f}, {0.4f, 1.0f}});
    std::vector<glm::vec3> arc;
    // Builds 21 points for t from 0 to 1. The term t * (1 - t) is zero at both ends, so the arc
    // starts and ends at height 0.3 and peaks halfway, at (0, 1.8, -3).
    for (int i = 0; i <= 20; ++i) {
        float t = static_cast<float>(i) / 20.0f;
        arc.emplace_back(-3.0f + 6.0f * t, 0.3f + 6.0f * t * (1.0f - t), -5.0f + 4.0f * t);
    }
    line->SetPositions(arc);

    GameObject* burst = GameObject::Create("Burst");
    burst->transform().SetPosition({2.5f, 3.5f, -1.5f});
    auto* particles = burst->AddComponent<ParticleSystem>();
    particles->burstCount = 60;
    particles->Play();
    engine->Frame();
    engine->Frame();
    EXPECT_TRUE(particles->isPlaying());

    PixelImage image = renderer->RenderToPixels();
    image.WritePng(std::filesystem::path(BF_BINARY_DIR) / "offscreen_showcase.png");
    // The showcase adds 26 widgets besides the line and the particles, so 12 calls are enough only
    // if widgets share calls.
    EXPECT_LE(renderer->drawCalls(), 12);
}

} // namespace
} // namespace bf
