/*
 * Draws one kind of object at a time and checks that a camera's culling mask decides whether it
 * reaches the screen. Each case is measured in two ways: the renderer's draw call count against
 * that of the empty scene, and the colour of the centre pixel, red for the object. The objects
 * share one layer, and the camera's mask is switched between all layers, that layer alone, all but
 * that layer, and the UI layer. A second test adds a UI camera and expects the world's draw counts
 * to stay the same.
 */
#include "OffscreenSceneTest.h"
#include "TestSandbox.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CustomMesh.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <functional>

namespace bf {
namespace {

// Must differ from the UI layer, or the UI-only mask would let the objects through.
constexpr int cLayer = 9;
constexpr uint32_t cOnlyLayer = 1u << cLayer;
constexpr uint32_t cAllButLayer = ~cOnlyLayer;
constexpr uint32_t cUiOnly = 1u << Camera::cUiLayer;

// Something drawable, built on an object in front of the camera, covering the screen centre.
struct Drawable {
    const char* name;
    std::function<void(GameObject&)> build;
};

// A 6x6 square around the object's origin with its normals towards -Z, back at the camera. Its
// corners run clockwise as the camera sees them, and the two triangles share the diagonal from
// corner 0 to corner 2.
MeshData Wall() {
    MeshData m;
    const glm::vec3 n(0.0f, 0.0f, -1.0f);
    const glm::vec4 red(0.9f, 0.1f, 0.1f, 1.0f);
    m.vertices = {{{-3, -3, 0}, n, red}, {{-3, 3, 0}, n, red}, {{3, 3, 0}, n, red}, {{3, -3, 0}, n, red}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

// The order matters: the UI camera test picks the box as entry 0 and the line as entry 3.
const Drawable cDrawables[] = {
    {"box", [](GameObject& o) {
         o.transform().SetLocalScale(glm::vec3(4.0f));
         o.AddComponent<MeshRenderer>(MeshKind::Box, glm::vec4(0.9f, 0.1f, 0.1f, 1.0f));
     }},
    {"see-through box", [](GameObject& o) {
         o.transform().SetLocalScale(glm::vec3(4.0f));
         o.AddComponent<MeshRenderer>(MeshKind::Box, glm::vec4(0.9f, 0.1f, 0.1f, 0.8f));
     }},
    {"custom mesh", [](GameObject& o) { o.AddComponent<CustomMesh>()->SetMesh(Wall()); }},
    {"line", [](GameObject& o) {
         auto* line = o.AddComponent<LineRenderer>();
         // The points are relative to the object, so the line follows it to its place in front of
         // the camera and can be moved again later.
         line->useWorldSpace = false;
         line->startWidth = line->endWidth = 3.0f;
         line->colorGradient.SetKeys({{glm::vec3(0.9f, 0.1f, 0.1f), 0.0f}, {glm::vec3(0.9f, 0.1f, 0.1f), 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
         line->SetPositions({{-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}});
     }},
    {"particles", [](GameObject& o) {
         auto* particles = o.AddComponent<ParticleSystem>();
         // No speed, no gravity, a constant size and a 30-second life keep the particles over the
         // centre unchanged, so the draw count stays comparable between frames.
         particles->startSpeedMin = particles->startSpeedMax = 0.0f;
         particles->startSizeMin = particles->startSizeMax = 6.0f;
         particles->startLifetimeMin = particles->startLifetimeMax = 30.0f;
         particles->endSizeFactor = 1.0f;
         particles->gravityModifier = 0.0f;
         particles->colorOverLifetime = Gradient{glm::vec4(0.9f, 0.1f, 0.1f, 1.0f), glm::vec4(0.9f, 0.1f, 0.1f, 1.0f)};
         particles->burstCount = 4;
         particles->Play();
     }},
};

// A camera at the origin looking along +Z at whatever a case puts 10 units ahead.
class CullingMaskTest : public OffscreenSceneTest {
protected:
    void SetUp() override {
        OffscreenSceneTest::SetUp();
        camera = AddMainCamera();
    }

    // Layer and position are set before the build function runs, so components are added to an
    // object that is already in place.
    GameObject& Place(const Drawable& drawable) {
        GameObject* object = GameObject::Create(drawable.name);
        object->layer = cLayer;
        object->transform().SetPosition({0.0f, 0.0f, 10.0f});
        drawable.build(*object);
        return *object;
    }
    // Draw calls of a frame.
    int Calls() {
        // Runs a whole frame, so each call also moves the scene on by one step; the count read
        // afterwards belongs to that frame.
        engine->Frame();
        return renderer->drawCalls();
    }
    // Whether the screen centre shows the red thing.
    bool RedAtCentre() {
        PixelImage image = renderer->RenderToPixels();
        glm::u8vec4 c = image.At(image.width / 2, image.height / 2);
        // Compares red with blue instead of testing for an exact colour, so shading and
        // transparency do not matter while the blue sky still fails. The sum is done in int and
        // cannot wrap at 255.
        return c.r > c.b + 60;
    }
    // The object gets no main camera tag, so the world's camera remains the main one whatever the
    // depth.
    Camera* AddUiCamera(float depth) {
        GameObject* object = GameObject::Create("UICamera");
        auto* ui = object->AddComponent<Camera>();
        ui->cullingMask = cUiOnly;
        ui->depth = depth;
        return ui;
    }

    Camera* camera = nullptr;
};

TEST_F(CullingMaskTest, ACameraDrawsOnlyWhatIsOnItsLayers) {
    // The baseline includes whatever the scene draws by itself, so the checks below need no fixed
    // number.
    const int empty = Calls();
    for (const Drawable& drawable : cDrawables) {
        SCOPED_TRACE(drawable.name);
        GameObject& object = Place(drawable);
        camera->cullingMask = ~0u;
        const int all = Calls();
        EXPECT_GT(all, empty) << "drawn by a camera of every layer";
        EXPECT_TRUE(RedAtCentre());
        camera->cullingMask = cOnlyLayer;
        // Equality with the full mask shows that no part of the object is lost when only its own
        // layer is drawn.
        EXPECT_EQ(Calls(), all) << "drawn by a camera of its layer alone";
        camera->cullingMask = cAllButLayer;
        EXPECT_EQ(Calls(), empty) << "left out by a camera without its layer";
        EXPECT_FALSE(RedAtCentre());
        camera->cullingMask = cUiOnly;
        EXPECT_EQ(Calls(), empty) << "left out by a UI camera";
        Object::Destroy(&object);
        // Runs a frame after the destroy so that the next case starts without this object; the
        // count is not needed.
        Calls();
    }
}

// A UI camera beside the world's, drawn before it (it clears and draws the sky) or after it:
// the world is drawn once, in as many calls as with the world camera alone.
TEST_F(CullingMaskTest, AUiCameraBesideTheWorldCameraDrawsNoWorld) {
    Place(cDrawables[0]);
    GameObject& line = Place(cDrawables[3]);
    // Raised by 4, the line of width 3 spans heights 2.5 to 5.5 and leaves the centre pixel to the
    // box.
    line.transform().SetPosition({0.0f, 4.0f, 10.0f});
    const int alone = Calls();
    // Instances are compared as well as calls, since an object drawn twice could be batched into
    // the same number of calls.
    const int instancesAlone = renderer->instances();
    for (float depth : {-10.0f, 10.0f}) {
        SCOPED_TRACE(depth);
        Camera* ui = AddUiCamera(depth);
        EXPECT_EQ(Calls(), alone);
        EXPECT_EQ(renderer->instances(), instancesAlone);
        EXPECT_TRUE(RedAtCentre()) << "the world camera still draws the box";
        Object::Destroy(&ui->gameObject());
    }
    }

} // namespace
} // namespace bf
