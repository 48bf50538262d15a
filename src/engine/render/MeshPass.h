#pragma once

#include "engine/render/FrameStats.h"
#include "engine/render/MeshRenderer.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace bf {

class CustomMesh;
struct MeshData;
struct RenderSettings;

/// One mesh instance as the instanced vertex stage reads it.
struct MeshInstance {
    glm::mat4 model;
    glm::vec4 color;
    /// x: the surface pattern (`MeshRenderer::pattern`); the rest is free.
    glm::vec4 extra{0.0f};
};

/// The light a mesh pass shades with: its shadow map and the matrix into it.
struct ShadowInput {
    glm::mat4 lightViewProj{0.0f}; ///< zero when nothing casts a shadow
    bool enabled = false;
    GLuint map = 0;
};

/// The built-in meshes of every mesh renderer, drawn instanced: one call per mesh kind,
/// opaque and translucent apart; then one call per custom mesh (renderer-internal).
class MeshPass {
public:
    /// Number of mesh kinds.
    static constexpr int cKinds = static_cast<int>(MeshKind::Count);

    explicit MeshPass(FrameStats& stats);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    /// Keeps the geometry of every live custom mesh on the GPU and frees what is gone; once a frame.
    void SyncCustom();
    /// Sorts the live mesh renderers on the layers of `cullingMask` into opaque and translucent
    /// instances, per kind, and picks the custom meshes on those layers; once per camera.
    void Collect(uint32_t cullingMask);
    /// Instances collected, opaque and translucent.
    int instanceCount() const;
    /// The opaque instances of one kind (shadow casters).
    const std::vector<MeshInstance>& opaque(int kind) const { return mOpaque[static_cast<size_t>(kind)]; }
    /// Draws one kind's instances with the program in use; no call when there are none.
    void DrawInstances(int kind, const std::vector<MeshInstance>& list);
    /// Opaque meshes, lit, fogged and shadowed, into the bound frame buffer.
    void DrawOpaque(const glm::mat4& viewProj, const glm::vec3& cameraPos, const ShadowInput& shadow, const RenderSettings& s);
    /// Translucent meshes over the picture, tested against depth but not written to it.
    /// Leaves blending on and depth writes off for the blended sprites that follow.
    void DrawBlended();

private:
    // A custom mesh's geometry on the GPU, kept while its mesh is drawn.
    struct Uploaded {
        uint64_t serial = 0;
        GLuint vao = 0, vbo = 0, ibo = 0, instanceVbo = 0;
        GLsizei indexCount = 0;
        bool seen = false;
    };
    struct CustomDraw {
        uint64_t serial;
        MeshInstance instance;
    };
    static void SetUpAttributes(GLuint instanceVbo);
    Uploaded& Upload(const MeshData& mesh, uint64_t serial);
    static void Release(Uploaded& uploaded);
    static bool HasGeometry(const CustomMesh& custom);
    void DrawCustom();

    FrameStats& mStats;
    GLuint mProgram = 0;
    std::array<GLuint, cKinds> mVao{}, mVbo{}, mIbo{}, mInstanceVbo{};
    std::array<GLsizei, cKinds> mIndexCount{};
    std::array<std::vector<MeshInstance>, cKinds> mOpaque, mBlended;
    std::vector<Uploaded> mUploaded;
    std::vector<CustomDraw> mCustom;
};

} // namespace bf
