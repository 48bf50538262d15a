#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/Font.h"
#include "engine/render/UiSource.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace bf {
namespace {

// A canvas with a top-right button and a bottom bar, headless, driven by the real input path.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Input::Reset();
        engine = std::make_unique<Engine>();
        InputSystem::Options options;
        options.sdl = false;
        InputSystem::Install(*engine, options);
        SceneManager::RegisterBuilder("UiTest", [](Scene&) {});
        SceneManager::LoadSceneNow("UiTest");
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();

        GameObject* b = RectTransform::CreateObject("Button", &canvasObject->transform());
        buttonRect = b->GetComponent<RectTransform>();
        buttonRect->Set({1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
        buttonImage = b->AddComponent<Image>(SpriteId::Button, ImageType::Sliced);
        button = b->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });

        GameObject* bar = RectTransform::CreateObject("Bar", &canvasObject->transform());
        barRect = bar->GetComponent<RectTransform>();
        barRect->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-40, 80});
        bar->AddComponent<Image>(SpriteId::Bar);
    }
    void TearDown() override {
        engine.reset();
        ScriptedInput::Clear();
        Input::Reset();
    }
    void Tap(glm::vec2 down, glm::vec2 up) {
        ScriptedInput::Queue(ScriptedEvent::Down(down));
        engine->Frame();
        ScriptedInput::Queue(ScriptedEvent::Up(up));
        engine->Frame();
    }

    std::unique_ptr<Engine> engine;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* buttonRect = nullptr;
    RectTransform* barRect = nullptr;
    Image* buttonImage = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

struct ScreenCase {
    glm::ivec2 screen;
    float scale; // expected canvas scale (width matched)
};

TEST_F(UiTest, AnchoredCornersFollowTheScreenSize) {
    for (ScreenCase c : {ScreenCase{{720, 1280}, 1.0f}, ScreenCase{{1080, 2340}, 1.5f}, ScreenCase{{540, 960}, 0.75f}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        Input::SetScreenSize(c.screen);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        glm::vec2 screen(c.screen);
        auto corners = buttonRect->GetWorldCorners();
        // Top right, 20 units in from both edges, 200x100 units.
        EXPECT_NEAR(corners[2].x, screen.x - 20 * c.scale, 1e-2f);
        EXPECT_NEAR(corners[2].y, screen.y - 20 * c.scale, 1e-2f);
        EXPECT_NEAR(corners[0].x, screen.x - 220 * c.scale, 1e-2f);
        EXPECT_NEAR(corners[0].y, screen.y - 120 * c.scale, 1e-2f);
        // The bar stretches over the width less 20 units each side, 30 units up.
        auto bar = barRect->GetWorldCorners();
        EXPECT_NEAR(bar[0].x, 20 * c.scale, 1e-2f);
        EXPECT_NEAR(bar[3].x, screen.x - 20 * c.scale, 1e-2f);
        EXPECT_NEAR(bar[0].y, 30 * c.scale, 1e-2f);
        EXPECT_NEAR(bar[1].y, 110 * c.scale, 1e-2f);

        glm::vec2 inside(screen.x - 120 * c.scale, screen.y - 70 * c.scale);
        EXPECT_EQ(EventSystem::RaycastAt(inside), buttonImage);
        EXPECT_EQ(EventSystem::RaycastAt(glm::vec2(screen.x - 10 * c.scale, screen.y - 70 * c.scale)), nullptr);
        EXPECT_EQ(EventSystem::RaycastAt(screen * 0.5f), nullptr);
    }
}

// Expand: the smaller of the two ratios, so the whole reference size is on every screen and
// the canvas only grows past it, along the screen's longer side.
TEST_F(UiTest, AnExpandingCanvasKeepsItsWholeReferenceSizeOnTheScreen) {
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    for (ScreenCase c : {ScreenCase{{540, 960}, 0.75f}, ScreenCase{{390, 844}, 390.0f / 720.0f}, ScreenCase{{768, 1024}, 0.8f},
                         ScreenCase{{1080, 2520}, 1.5f}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        Input::SetScreenSize(c.screen);
        canvas->UpdateLayout();
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        glm::vec2 size = canvas->rectTransform().sizeDelta();
        EXPECT_GE(size.x, 720.0f - 1e-2f);
        EXPECT_GE(size.y, 1280.0f - 1e-2f);
        EXPECT_TRUE(std::abs(size.x - 720.0f) < 1e-2f || std::abs(size.y - 1280.0f) < 1e-2f) << "one side fits exactly";
    }
}

// ShortSide: the same share of the screen's short side whichever way the screen is held.
TEST_F(UiTest, AShortSideCanvasKeepsItsShareOfTheShortSideInEitherOrientation) {
    canvas->screenMatchMode = ScreenMatchMode::ShortSide;
    struct Case {
        const char* name;
        glm::ivec2 screen;
    };
    for (Case c : {Case{"portrait 9:16", {540, 960}}, Case{"landscape 16:9", {1280, 720}}, Case{"desktop full HD", {1920, 1080}},
                   Case{"tablet 3:4", {768, 1024}}, Case{"tall phone", {390, 844}}}) {
        SCOPED_TRACE(c.name);
        Input::SetScreenSize(c.screen);
        canvas->UpdateLayout();
        float shortSide = static_cast<float>(std::min(c.screen.x, c.screen.y));
        auto corners = buttonRect->GetWorldCorners();
        EXPECT_NEAR((corners[2].x - corners[0].x) / shortSide, 200.0f / 720.0f, 1e-4f);
    }
}

TEST_F(UiTest, MovingTheTransformMovesTheAnchoredPosition) {
    Input::SetScreenSize({720, 1280});
    canvas->UpdateLayout();
    // The aim icon style: placed at a screen position directly.
    buttonRect->transform().SetPosition({300.0f, 400.0f, 0.0f});
    auto corners = buttonRect->GetWorldCorners();
    EXPECT_NEAR(corners[2].x, 300.0f, 1e-3f); // the pivot is the top right corner
    EXPECT_NEAR(corners[2].y, 400.0f, 1e-3f);
    EXPECT_NEAR(buttonRect->anchoredPosition().x, 300.0f - 720.0f, 1e-3f);
    EXPECT_NEAR(buttonRect->anchoredPosition().y, 400.0f - 1280.0f, 1e-3f);
}

TEST_F(UiTest, ButtonClicksOnReleaseInsideThroughInput) {
    Input::SetScreenSize({720, 1280});
    glm::vec2 inside(600, 1210), outside(300, 600);
    engine->Frame();

    ScriptedInput::Queue(ScriptedEvent::Down(inside));
    engine->Frame();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(buttonImage->tint, button->pressedColor);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    EXPECT_EQ(clicks, 0) << "a press alone does not click";
    ScriptedInput::Queue(ScriptedEvent::Up(inside));
    engine->Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());

    Tap(inside, outside);
    EXPECT_EQ(clicks, 1) << "released outside: no click";
    Tap(outside, inside);
    EXPECT_EQ(clicks, 1) << "pressed outside: no click";
    ScriptedInput::Queue(ScriptedEvent::Move(outside));
    engine->Frame();
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());

    button->interactable = false;
    Tap(inside, inside);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(buttonImage->tint, button->disabledColor);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject()) << "a disabled button still blocks the field";

    button->interactable = true;
    ScriptedInput::SetPointer(ScriptedInput::Pointer::Touch);
    Tap(inside, inside);
    EXPECT_EQ(clicks, 2) << "a finger clicks like the mouse";
}

TEST_F(UiTest, HiddenOrNonTargetGraphicsAreNotHit) {
    Input::SetScreenSize({720, 1280});
    glm::vec2 inside(600, 1210);
    buttonImage->raycastTarget = false;
    EXPECT_EQ(EventSystem::RaycastAt(inside), nullptr);
    buttonImage->raycastTarget = true;
    button->gameObject().SetActive(false);
    EXPECT_EQ(EventSystem::RaycastAt(inside), nullptr);
    button->gameObject().SetActive(true);
    canvasObject->SetActive(false);
    EXPECT_EQ(EventSystem::RaycastAt(inside), nullptr);
}

TEST(ImageFill, AmountIsClampedToZeroOne) {
    struct Case {
        float in, out;
    };
    const Case cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.7f, 1.0f},
                          {std::numeric_limits<float>::infinity(), 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    Image image;
    for (const Case& c : cases) {
        image.SetFillAmount(c.in);
        EXPECT_EQ(image.fillAmount(), c.out) << "in " << c.in;
    }
}

// The renderer takes the UI through its source, which the canvases plug: their triangles in
// drawing order, and the debug bar over them at the top of the picture, its text in the font.
TEST_F(UiTest, TheRenderersUiSourceGivesTheCanvasesAndTheDebugBarOverThem) {
    Input::SetScreenSize({720, 1280});
    UiDrawList canvases, withBar;
    UiSource::FillFrame({720, 1280}, false, "", canvases);
    UiSource::FillFrame({720, 1280}, true, "60 FPS", withBar);
    ASSERT_FALSE(canvases.vertices.empty());
    ASSERT_GT(withBar.vertices.size(), canvases.vertices.size() + 6);
    for (size_t i = 0; i < canvases.vertices.size(); ++i)
        EXPECT_EQ(withBar.vertices[i].position, canvases.vertices[i].position);
    for (size_t i = canvases.vertices.size(); i < withBar.vertices.size(); ++i)
        EXPECT_GT(withBar.vertices[i].position.y, 1280.0f * 0.9f);
    EXPECT_EQ(withBar.vertices[canvases.vertices.size()].texture, UiTexture::Sprites);
    EXPECT_EQ(withBar.vertices.back().texture, UiTexture::Font);

    // Each frame's list stands alone.
    UiSource::FillFrame({720, 1280}, false, "", withBar);
    EXPECT_EQ(withBar.vertices.size(), canvases.vertices.size());
}

// Area of the UI triangles, in square pixels.
float MeshArea(const UiMesh& mesh) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
        glm::vec2 a(mesh.vertices[i].position), b(mesh.vertices[i + 1].position), c(mesh.vertices[i + 2].position);
        area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return area;
}

TEST_F(UiTest, FilledImagesCoverTheirShare) {
    Input::SetScreenSize({720, 1280});
    canvas->UpdateLayout();
    GameObject* o = RectTransform::CreateObject("Fill", &canvasObject->transform());
    o->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* image = o->AddComponent<Image>(SpriteId::White, ImageType::Filled);
    struct Case {
        FillMethod method;
        int origin;
        float amount;
    };
    const Case cases[] = {{FillMethod::Horizontal, 0, 0.3f}, {FillMethod::Horizontal, 1, 0.3f}, {FillMethod::Vertical, 0, 0.6f},
                          {FillMethod::Radial360, 0, 0.125f}, {FillMethod::Radial360, 2, 0.625f}, {FillMethod::Radial360, 3, 1.0f},
                          {FillMethod::Radial360, 1, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        UiMesh mesh;
        mesh.AddImage(*image);
        // Radial fills sweep by angle; from an edge middle every eighth of a turn is an eighth of the box.
        EXPECT_NEAR(MeshArea(mesh), 200.0f * 100.0f * c.amount, 1.0f);
        for (const UiVertex& v : mesh.vertices) {
            EXPECT_GE(v.position.x, 260.0f - 1e-3f);
            EXPECT_LE(v.position.x, 460.0f + 1e-3f);
        }
    }
}

// A rounded bar keeps both round caps unscaled at any fill, whichever end it fills from.
TEST_F(UiTest, RoundedBarsFillWithBothEndsRound) {
    Input::SetScreenSize({720, 1280});
    canvas->UpdateLayout();
    GameObject* o = RectTransform::CreateObject("Progress", &canvasObject->transform());
    o->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    auto* image = o->AddComponent<Image>(SpriteId::Bar, ImageType::Filled);
    const SpriteInfo& sprite = Sprites::Info(SpriteId::Bar);
    const float left = 160.0f, right = 560.0f, cap = 20.0f; // the caps are half the bar's height
    struct Case {
        int origin;
        float amount;
        float drawn; // length of the drawn pill
    };
    for (Case c : {Case{0, 0.5f, 200.0f}, Case{0, 0.02f, 2.0f * cap}, Case{0, 1.0f, 400.0f}, Case{1, 0.25f, 100.0f}}) {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin << " amount " << c.amount);
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        UiMesh mesh;
        mesh.AddImage(*image);
        ASSERT_FALSE(mesh.vertices.empty());
        float lo = 1e9f, hi = -1e9f;
        for (const UiVertex& v : mesh.vertices) {
            lo = std::min(lo, v.position.x);
            hi = std::max(hi, v.position.x);
        }
        // Both ends of the pill show the sprite's own ends, and the caps keep their width.
        for (const UiVertex& v : mesh.vertices) {
            if (std::abs(v.position.x - lo) < 1e-3f) {
                EXPECT_FLOAT_EQ(v.uv.x, sprite.uvMin.x);
            }
            if (std::abs(v.position.x - hi) < 1e-3f) {
                EXPECT_FLOAT_EQ(v.uv.x, sprite.uvMax.x);
            }
        }
        EXPECT_NEAR(hi - lo, c.drawn, 1e-3f);
        EXPECT_NEAR(c.origin == 1 ? hi : lo, c.origin == 1 ? right : left, 1e-3f);
        float capEnd = sprite.uvMin.x + (sprite.uvMax.x - sprite.uvMin.x) * (sprite.border / sprite.size.x);
        bool capFound = false;
        for (const UiVertex& v : mesh.vertices)
            if (std::abs(v.uv.x - capEnd) < 1e-6f) {
                EXPECT_NEAR(v.position.x - lo, cap, 1e-3f) << "the left cap is not stretched";
                capFound = true;
            }
        EXPECT_TRUE(capFound);
    }
}

// The player's larger text grows every text that has room, and never spills out of a rect the
// normal size fitted.
TEST_F(UiTest, LargerTextGrowsWhereItFitsAndNeverSpills) {
    Input::SetScreenSize({720, 1280});
    canvas->UpdateLayout();
    auto height = [](const UiMesh& mesh) {
        float lo = 1e9f, hi = -1e9f;
        for (const UiVertex& v : mesh.vertices) {
            lo = std::min(lo, v.position.y);
            hi = std::max(hi, v.position.y);
        }
        return hi - lo;
    };
    auto width = [](const UiMesh& mesh) {
        float lo = 1e9f, hi = -1e9f;
        for (const UiVertex& v : mesh.vertices) {
            lo = std::min(lo, v.position.x);
            hi = std::max(hi, v.position.x);
        }
        return hi - lo;
    };
    struct Case {
        const char* text;
        float rectWidth;
        bool grows;
    };
    for (Case c : {Case{"Sound", 400.0f, true}, Case{"Vibration", 170.0f, false}}) {
        SCOPED_TRACE(c.text);
        GameObject* o = RectTransform::CreateObject(c.text, &canvasObject->transform());
        o->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {c.rectWidth, 80});
        auto* text = o->AddComponent<Text>(c.text, 38);
        text->outline = false;
        text->wrap = false;
        UiMesh normal, large;
        Text::sSizeScale = 1.0f;
        normal.AddText(*text);
        Text::sSizeScale = 1.25f;
        large.AddText(*text);
        Text::sSizeScale = 1.0f;
        ASSERT_FALSE(normal.vertices.empty());
        if (c.grows) {
            EXPECT_NEAR(height(large) / height(normal), 1.25f, 0.08f);
        }
        EXPECT_LE(width(large), std::max(c.rectWidth, width(normal)) + 1e-3f);
        EXPECT_GE(height(large), height(normal) - 1e-3f) << "never smaller than the normal size";
    }
}

TEST_F(UiTest, AnimatorPulsesOnTriggerAndMovesBetweenBoolPoses) {
    Input::SetScreenSize({720, 1280});
    auto* animator = button->gameObject().AddComponent<Animator>();
    Animator::Pose open;
    open.scale = glm::vec3(1.5f);
    open.sprite = SpriteId::Check;
    animator->ConfigureBool("IsOpen", Animator::Pose{}, open, 0.2f);
    animator->ConfigureTrigger("Pop", {1.3f, 0.2f});
    engine->Frame();

    animator->SetTrigger("Pop");
    engine->Frame();
    engine->Frame();
    EXPECT_GT(button->transform().localScale().x, 1.05f);
    for (int i = 0; i < 20; ++i)
        engine->Frame();
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.0f) << "the pulse returns to rest";

    animator->SetBool("IsOpen", true);
    for (int i = 0; i < 20; ++i)
        engine->Frame();
    EXPECT_TRUE(animator->GetBool("IsOpen"));
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.5f);
    EXPECT_EQ(buttonImage->sprite, SpriteId::Check);
    animator->SetBool("IsOpen", false);
    for (int i = 0; i < 20; ++i)
        engine->Frame();
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.0f);
}

TEST(TextUtf8, DecodesAndReplacesBrokenBytes) {
    EXPECT_EQ(Font::DecodeUtf8("A\xC3\xA9\xE2\x98\x85"), (std::vector<uint32_t>{'A', 0xE9, 0x2605}));
    EXPECT_EQ(Font::DecodeUtf8("\xE2\x98"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
    EXPECT_EQ(Font::DecodeUtf8("\xFFx"), (std::vector<uint32_t>{0xFFFD, 'x'}));
}

} // namespace
} // namespace bf
