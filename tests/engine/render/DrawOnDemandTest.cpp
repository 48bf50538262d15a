// A renderer told to draw only on demand draws no frame of its own, yet every picture asked of
// it (a queued screenshot, a screenshot saved at once, pixels read now) shows the scene as it stands.
#include "OffscreenSceneTest.h"
#include "TestSandbox.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>
#include <stb_image.h>

namespace bf {
namespace {

class DrawOnDemandTest : public OffscreenSceneTest {
protected:
    void SetUp() override {
        OffscreenSceneTest::SetUp();
        AddMainCamera({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
        GameObject* box = GameObject::Create("Box");
        box->transform().SetLocalScale({4.0f, 4.0f, 4.0f});
        box->AddComponent<MeshRenderer>(MeshKind::Box, glm::vec4(0.9f, 0.1f, 0.1f, 1.0f));
    }
    glm::u8vec4 Centre(const PixelImage& image) const { return image.At(image.width / 2, image.height / 2); }
};

TEST_F(DrawOnDemandTest, OnlyTheFramesAScreenshotWaitsForAreDrawn) {
    engine->Frame();
    ASSERT_GT(renderer->drawCalls(), 0) << "a frame of its own, by default";

    renderer->drawEveryFrame = false;
    engine->Frame();
    EXPECT_EQ(renderer->drawCalls(), 0);

    const std::filesystem::path shot = test::TestSandbox::Current().dataFolder() / "shot.png";
    renderer->RequestScreenshot(shot);
    engine->Frame();
    EXPECT_GT(renderer->drawCalls(), 0) << "the frame the screenshot waited for";
    EXPECT_TRUE(std::filesystem::exists(shot));
    engine->Frame();
    EXPECT_EQ(renderer->drawCalls(), 0) << "and no frame after it";

    // The box moves while nothing is drawn; the pixels read now show where it stands.
    GameObject::Find("Box")->transform().SetPosition({30.0f, 0.0f, 0.0f});
    engine->Frame();
    glm::u8vec4 gone = Centre(renderer->RenderToPixels());
    EXPECT_GT(int(gone.g), 150) << "the sky, where the box stood";
    GameObject::Find("Box")->transform().SetPosition({0.0f, 0.0f, 0.0f});
    engine->Frame();
    glm::u8vec4 back = Centre(renderer->RenderToPixels());
    EXPECT_GT(int(back.r), 150);
    EXPECT_LT(int(back.g), 80) << "the red box is back in the middle";

    // A screenshot saved at once, between frames, shows the box where it stands now too.
    GameObject::Find("Box")->transform().SetPosition({30.0f, 0.0f, 0.0f});
    const std::filesystem::path now = test::TestSandbox::Current().dataFolder() / "now.png";
    ASSERT_TRUE(renderer->SaveScreenshotNow(now));
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(now.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    const int green = pixels[(static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4 + 1];
    stbi_image_free(pixels);
    EXPECT_GT(green, 150) << "not the last frame drawn, with the box in the middle";
}

} // namespace
} // namespace bf
