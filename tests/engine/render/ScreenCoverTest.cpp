// A UI image over the whole screen, opaque, hides the world: the cameras do not draw under it,
// and an unchanged picture of the UI alone is not drawn again.
#include "OffscreenSceneTest.h"
#include "TestSandbox.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <stb_image.h>

namespace bf {
namespace {

class ScreenCoverTest : public OffscreenSceneTest {
protected:
    void SetUp() override {
        OffscreenSceneTest::SetUp();
        AddMainCamera({0.0f, 2.0f, -10.0f}, {0.0f, 2.0f, 0.0f});
        mWorld = GameObject::Create("World");
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetParent(&mWorld->transform());
        ground->transform().SetLocalScale({200.0f, 1.0f, 200.0f});
        ground->AddComponent<MeshRenderer>(MeshKind::Plane, glm::vec4(0.55f, 0.75f, 0.45f, 1.0f));
        GameObject* box = GameObject::Create("Box");
        box->transform().SetParent(&mWorld->transform());
        box->transform().SetPosition({0.0f, 2.0f, 0.0f});
        box->AddComponent<MeshRenderer>(MeshKind::Box, glm::vec4(0.9f, 0.1f, 0.1f, 1.0f));
        mCanvas = GameObject::Create("Canvas");
        mCanvas->AddComponent<Canvas>();
    }

    // An image stretched over the canvas, `inset` reference units in from every edge.
    Image* AddCover(SpriteId sprite, glm::vec4 color, float inset = 0.0f) {
        GameObject* o = RectTransform::CreateObject("Cover", &mCanvas->transform());
        o->GetComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2.0f * inset, -2.0f * inset});
        Image* image = o->AddComponent<Image>(sprite);
        image->color = color;
        return image;
    }
    void AddLabel() {
        GameObject* label = RectTransform::CreateObject("Label", &mCanvas->transform());
        label->GetComponent<RectTransform>()->Set({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 120});
        label->AddComponent<Text>("Loading", 72)->color = glm::vec4(1.0f, 0.85f, 0.2f, 1.0f);
    }

    GameObject* mWorld = nullptr;
    GameObject* mCanvas = nullptr;
};

TEST_F(ScreenCoverTest, OnlyAnOpaqueImageOverTheWholeScreenHidesTheWorld) {
    struct Case {
        const char* what;
        SpriteId sprite;
        float alpha;
        float inset;
        float turn;
        bool hides;
    };
    const Case cases[] = {
        {"opaque white over everything", SpriteId::White, 1.0f, 0.0f, 0.0f, true},
        {"a little see-through", SpriteId::White, 0.9f, 0.0f, 0.0f, false},
        {"a border left free", SpriteId::White, 1.0f, 4.0f, 0.0f, false},
        {"a sprite with transparent corners", SpriteId::Circle, 1.0f, 0.0f, 0.0f, false},
        {"turned", SpriteId::White, 1.0f, 0.0f, 10.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image* cover = AddCover(c.sprite, glm::vec4(0.1f, 0.2f, 0.4f, c.alpha), c.inset);
        cover->transform().SetLocalEulerAngles({0.0f, 0.0f, c.turn});
        engine->Frame();
        EXPECT_EQ(renderer->drawCalls() == 1, c.hides) << renderer->drawCalls() << " draw calls";
        EXPECT_EQ(renderer->instances(), c.hides ? 0 : 2);
        cover->gameObject().SetActive(false);
    }
}

TEST_F(ScreenCoverTest, WhatIsHiddenLeavesNoTraceInThePicture) {
    AddCover(SpriteId::White, glm::vec4(0.1f, 0.2f, 0.4f, 1.0f));
    AddLabel();
    engine->Frame();
    PixelImage covered = renderer->RenderToPixels();
    mWorld->SetActive(false);
    engine->Frame();
    PixelImage alone = renderer->RenderToPixels();
    ASSERT_EQ(covered.rgba.size(), alone.rgba.size());
    EXPECT_TRUE(covered.rgba == alone.rgba);
    glm::u8vec4 corner = covered.At(2, 2);
    EXPECT_NEAR(corner.r, 26, 1);
    EXPECT_NEAR(corner.b, 102, 1);
}

TEST_F(ScreenCoverTest, AnUnchangedScreenOfUiIsNotDrawnAgain) {
    Image* cover = AddCover(SpriteId::White, glm::vec4(0.1f, 0.2f, 0.4f, 1.0f));
    AddLabel();
    engine->Frame();
    EXPECT_EQ(renderer->drawCalls(), 1);
    engine->Frame();
    EXPECT_EQ(renderer->drawCalls(), 0) << "the picture of the frame before stands";
    // The screen's own picture, not a new drawing.
    auto shot = test::TestSandbox::Current().dataFolder() / "cover.png";
    ASSERT_TRUE(renderer->SaveScreenshotNow(shot));
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(shot.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    const unsigned char* corner = pixels + (static_cast<size_t>(h - 1 - 2) * static_cast<size_t>(w) + 2) * 4;
    EXPECT_EQ(glm::u8vec4(corner[0], corner[1], corner[2], corner[3]), glm::u8vec4(26, 51, 102, 255));
    stbi_image_free(pixels);

    cover->color = glm::vec4(0.4f, 0.2f, 0.1f, 1.0f);
    engine->Frame();
    EXPECT_EQ(renderer->drawCalls(), 1) << "a changed UI is drawn";
    cover->gameObject().SetActive(false);
    engine->Frame();
    EXPECT_GT(renderer->drawCalls(), 1) << "uncovered, the world is drawn again";
    EXPECT_EQ(renderer->instances(), 2);
}

} // namespace
} // namespace bf
