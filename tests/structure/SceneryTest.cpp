/*
 * Scenery is dressed onto new objects for a named setting, and the tests read back what that did
 * to the renderer's shared settings, the existing ground and the log. Since those settings are
 * global to the renderer, two sceneries alive at once are tested for which one prevails. The mesh
 * builder is also called directly, without a scene, to check its geometry for each named look and
 * its dependence on the seed.
 */
#include "StructureFixture.h"

#include "engine/render/CustomMesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "structure/LevelDescription.h"
#include "structure/Scenery.h"
#include "structure/SceneryLook.h"
#include "structure/SceneryMesh.h"

#include <cmath>

namespace bf::test {
namespace {

class SceneryTest : public StructureTest {
protected:
    // The engine belongs to the base fixture and so exists before the renderer is installed into
    // it.
    SceneryTest() : renderer(Renderer::Install(engine, GraphicsOptions{})) {}

    static LevelDescription Level(const std::string& setting, const std::string& title = "Test") {
        LevelDescription level;
        level.title = title;
        level.setting = setting;
        return level;
    }
    // Each call makes its own "Structure" object, so a test can have several sceneries at once.
    // Pass the ground's scene when the scenery has to deal with that ground.
    Scenery& Dress(const std::string& setting, Scene* scene = nullptr) {
        return Scenery::Dress(*GameObject::Create("Structure", scene), Level(setting));
    }

    Renderer& renderer;
};

TEST_F(SceneryTest, TheLevelsLookLightsTheRendererAndItsMeshDrawsTheGround) {
    GameObject* ground = Ground();
    ground->AddComponent<MeshRenderer>(MeshKind::Box, glm::vec4(0.5f, 0.7f, 0.3f, 1.0f));
    Scenery& scenery = Dress("dusk", ground->scene());
    const SceneryLook& dusk = *SceneryLook::Find("dusk");
    // Addresses are compared: the scenery must refer to the shared look itself, not to an equal
    // copy.
    EXPECT_EQ(&scenery.look(), &dusk);
    EXPECT_EQ(renderer.settings.skyHorizon, dusk.skyHorizon);
    EXPECT_EQ(renderer.settings.lightColor, dusk.lightColour);
    EXPECT_NEAR(glm::length(renderer.settings.lightDirection), 1.0f, 1e-5f);
    EXPECT_FALSE(ground->GetComponent<MeshRenderer>()->enabled()) << "one ground is drawn, not two";
    ASSERT_NE(scenery.GetComponent<CustomMesh>(), nullptr);
    EXPECT_FALSE(scenery.GetComponent<CustomMesh>()->mesh()->indices.empty());
}

TEST_F(SceneryTest, TheNewestLevelKeepsItsLookWhenTheOldOneGoes) {
    Scenery& old = Dress("snow");
    Scenery& current = Dress("desert");
    // The older scenery goes while the newer one is in charge, so its clean-up must not touch the
    // desert settings. Removing the last one must bring back the defaults.
    Object::Destroy(&old.gameObject());
    Frames(1);
    EXPECT_EQ(renderer.settings.skyTop, SceneryLook::Find("desert")->skyTop);
    Object::Destroy(&current.gameObject());
    Frames(1);
    EXPECT_EQ(renderer.settings.skyTop, RenderSettings{}.skyTop) << "no level: the default look";
}

TEST_F(SceneryTest, AnUnknownSettingIsReportedAndShownAsTheDefault) {
    // The error count is a running total, so the test compares against its value at the start.
    const int errors = Log::ErrorCount();
    Scenery& scenery = Dress("moon");
    EXPECT_EQ(&scenery.look(), &SceneryLook::Default());
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    EXPECT_TRUE(Log::Contains("no setting \"moon\""));
    EXPECT_EQ(&Dress("").look(), &SceneryLook::Default()) << "no setting is no error";
    // Still one more than at the start: the empty setting added no second error.
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
}

// The structure, its ground box and whatever flies off stay clear of the scenery; the camera's
// far plane (500 m, 35 m behind the structure) still sees every far shape.
TEST_F(SceneryTest, EveryLookLeavesThePlayAreaFlatAndFitsOneDrawCall) {
    for (const std::string& name : SceneryLook::Names()) {
        const SceneryLook& look = *SceneryLook::Find(name);
        MeshData mesh = SceneryMesh::Build(look, 7u);
        EXPECT_LE(mesh.vertices.size(), CustomMesh::cMaxVertices) << name;
        size_t shapes = 0;
        for (const MeshData::Vertex& v : mesh.vertices) {
            // Horizontal distance from the origin, where the structure stands; height plays no
            // part.
            float radius = std::hypot(v.position.x, v.position.z);
            // Within 86 of the centre the ground must be level at height 0; relief and shapes may
            // begin only beyond that.
            if (radius < 86.0f) {
                ASSERT_NEAR(v.position.y, 0.0f, 1e-4f) << name << " at " << v.position.x << ", " << v.position.z;
            }
            // Anything more than 1 above the highest ground relief counts as a far shape rather
            // than a swell of the ground. With the camera 35 behind the centre, a far plane of 500
            // reaches 465 past it, so the limit of 460 leaves a margin of 5.
            if (v.position.y > look.groundRelief + 1.0f) {
                // This counts vertices, not whole shapes; the test needs only to know that there
                // are some.
                ++shapes;
                EXPECT_LT(radius, 460.0f) << name;
            }
        }
        EXPECT_GT(shapes, 0u) << name << " has a horizon";
    }
}

TEST_F(SceneryTest, TheSameLevelAlwaysGetsTheSameHorizon) {
    const SceneryLook& look = SceneryLook::Default();
    MeshData a = SceneryMesh::Build(look, 3u), b = SceneryMesh::Build(look, 3u), c = SceneryMesh::Build(look, 4u);
    // The loop indexes both meshes with the size of the first, so a difference in size has to stop
    // the test here.
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (size_t i = 0; i < a.vertices.size(); ++i)
        ASSERT_EQ(a.vertices[i].position, b.vertices[i].position);
    // A different vertex count already proves the point and keeps the loop from running, so it
    // never reads past the end of `c`.
    bool differs = a.vertices.size() != c.vertices.size();
    for (size_t i = 0; !differs && i < a.vertices.size(); ++i)
        differs = a.vertices[i].position != c.vertices[i].position;
    EXPECT_TRUE(differs) << "another level, another horizon";
}

} // namespace
} // namespace bf::test
