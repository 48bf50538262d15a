/*
 * Draws a mesh built from code and checks its vertex colours, its cost in draw calls, the
 * replacement of its geometry and the refusal of bad indices. The fixture puts a two-coloured wall
 * in front of the camera, and the tests read pixels back after a frame to see which geometry was
 * drawn.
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
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace bf {
namespace {

// A wall of two coloured triangles (left red, right blue) facing the camera.
MeshData TwoTriangles() {
    // The middle edge is stored twice, once per colour; shared vertices would blend red into blue
    // across the wall.
    MeshData m;
    const glm::vec3 n(0.0f, 0.0f, -1.0f);
    const glm::vec4 red(0.9f, 0.1f, 0.1f, 1.0f), blue(0.1f, 0.1f, 0.9f, 1.0f);
    m.vertices = {{{-4, -4, 0}, n, red}, {{0, 4, 0}, n, red}, {{0, -4, 0}, n, red},
                  {{0, -4, 0}, n, blue}, {{0, 4, 0}, n, blue}, {{4, -4, 0}, n, blue}};
    m.indices = {0, 1, 2, 3, 4, 5};
    return m;
}

class CustomMeshTest : public OffscreenSceneTest {
protected:
    void SetUp() override {
        OffscreenSceneTest::SetUp();
        // With shadows off the wall costs a single draw call, which the first test relies on.
        renderer->settings.shadows = false;
        AddMainCamera({0.0f, 0.0f, -10.0f}, glm::vec3(0.0f));
        wall = GameObject::Create("Wall");
        wall->AddComponent<CustomMesh>()->SetMesh(TwoTriangles());
    }

    GameObject* wall = nullptr;
};

TEST_F(CustomMeshTest, DrawsItsVertexColoursInOneCall) {
    engine->Frame();
    const int withWall = renderer->drawCalls();
    PixelImage image = renderer->RenderToPixels();
    // The colours meet at column 270, so one sample is taken on each side. Both lie below the
    // centre, where the triangles are wider.
    glm::u8vec4 left = image.At(270 - 60, 480 - 60), right = image.At(270 + 60, 480 - 60);
    EXPECT_GT(left.r, left.b + 80) << "left triangle red";
    EXPECT_GT(right.b, right.r + 80) << "right triangle blue";

    wall->GetComponent<CustomMesh>()->SetEnabled(false);
    engine->Frame();
    EXPECT_EQ(renderer->drawCalls(), withWall - 1);
    PixelImage without = renderer->RenderToPixels();
    EXPECT_GT(without.At(210, 420).b, without.At(210, 420).r) << "the sky where the wall was";
}

TEST_F(CustomMeshTest, NewGeometryReplacesTheOld) {
    // Draws the old colours first, so the second frame has to replace geometry that was already in
    // use.
    engine->Frame();
    MeshData flipped = TwoTriangles();
    for (MeshData::Vertex& v : flipped.vertices)
        v.color = glm::vec4(0.1f, 0.9f, 0.1f, 1.0f);
    wall->GetComponent<CustomMesh>()->SetMesh(flipped);
    engine->Frame();
    PixelImage image = renderer->RenderToPixels();
    glm::u8vec4 left = image.At(210, 420);
    EXPECT_GT(left.g, left.r + 80) << "drawn with the new colours";
}

TEST_F(CustomMeshTest, RefusesIndicesPastItsVertices) {
    MeshData broken = TwoTriangles();
    // Six vertices make 5 the last valid index, so 6 is the first one past the end.
    broken.indices.push_back(6);
    CustomMesh& mesh = *wall->GetComponent<CustomMesh>();
    // An unchanged serial after the throw shows that the check comes before anything is stored.
    const uint64_t before = mesh.serial();
    EXPECT_THROW(mesh.SetMesh(broken), std::invalid_argument);
    EXPECT_EQ(mesh.serial(), before) << "the old geometry stays";
}

} // namespace
} // namespace bf
