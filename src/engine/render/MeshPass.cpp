#include "engine/render/MeshPass.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CustomMesh.h"
#include "engine/render/GlShaders.h"
#include "engine/render/GlUniform.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cstddef>

namespace bf {

namespace {
constexpr int cBox = static_cast<int>(MeshKind::Box);
constexpr int cPlane = static_cast<int>(MeshKind::Plane);
} // namespace

MeshPass::MeshPass(FrameStats& stats) : mStats(stats) {
    mProgram = GlShaders::Build(GlShaders::cMeshVertex, GlShaders::cMeshFragment, "mesh");
    for (size_t k = 0; k < static_cast<size_t>(cKinds); ++k) {
        MeshData data = BuildMesh(static_cast<MeshKind>(k));
        glGenVertexArrays(1, &mVao[k]);
        glBindVertexArray(mVao[k]);
        glGenBuffers(1, &mVbo[k]);
        glBindBuffer(GL_ARRAY_BUFFER, mVbo[k]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshData::Vertex)), data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &mIbo[k]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIbo[k]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)), data.indices.data(), GL_STATIC_DRAW);
        mIndexCount[k] = static_cast<GLsizei>(data.indices.size());
        glGenBuffers(1, &mInstanceVbo[k]);
        SetUpAttributes(mInstanceVbo[k]);
    }
    glBindVertexArray(0);
}

// With the vertex buffer bound to GL_ARRAY_BUFFER and the vertex array bound.
void MeshPass::SetUpAttributes(GLuint instanceVbo) {
    const auto stride = static_cast<GLsizei>(sizeof(MeshData::Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, normal)));
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, color)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // Attributes 2-5: the model matrix's columns; 6: the colour; 8: the pattern.
    for (int c = 0; c < 6; ++c) {
        const auto location = static_cast<GLuint>(c < 5 ? 2 + c : 8);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), reinterpret_cast<void*>(sizeof(glm::vec4) * static_cast<size_t>(c)));
        glVertexAttribDivisor(location, 1);
    }
}

MeshPass::Uploaded& MeshPass::Upload(const MeshData& mesh, uint64_t serial) {
    for (Uploaded& u : mUploaded)
        if (u.serial == serial)
            return u;
    Uploaded u;
    u.serial = serial;
    glGenVertexArrays(1, &u.vao);
    glBindVertexArray(u.vao);
    glGenBuffers(1, &u.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, u.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshData::Vertex)), mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &u.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, u.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)), mesh.indices.data(), GL_STATIC_DRAW);
    u.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glGenBuffers(1, &u.instanceVbo);
    SetUpAttributes(u.instanceVbo);
    glBindVertexArray(0);
    mUploaded.push_back(u);
    return mUploaded.back();
}

void MeshPass::Release(Uploaded& u) {
    glDeleteVertexArrays(1, &u.vao);
    glDeleteBuffers(1, &u.vbo);
    glDeleteBuffers(1, &u.ibo);
    glDeleteBuffers(1, &u.instanceVbo);
}

MeshPass::~MeshPass() {
    for (size_t k = 0; k < static_cast<size_t>(cKinds); ++k) {
        glDeleteVertexArrays(1, &mVao[k]);
        glDeleteBuffers(1, &mVbo[k]);
        glDeleteBuffers(1, &mIbo[k]);
        glDeleteBuffers(1, &mInstanceVbo[k]);
    }
    for (Uploaded& u : mUploaded)
        Release(u);
    glDeleteProgram(mProgram);
}

bool MeshPass::HasGeometry(const CustomMesh& custom) {
    return !custom.IsDestroyPending() && custom.mesh() && !custom.mesh()->indices.empty();
}

void MeshPass::SyncCustom() {
    GatherTimer timer{mStats.gatherSeconds};
    for (Uploaded& u : mUploaded)
        u.seen = false;
    // Every live mesh stays uploaded, drawn by a camera this frame or not, so that a camera
    // coming on or a capture through another camera uploads nothing.
    for (CustomMesh* c : CustomMesh::All())
        if (HasGeometry(*c))
            Upload(*c->mesh(), c->serial()).seen = true;
    for (Uploaded& u : mUploaded)
        if (!u.seen)
            Release(u);
    std::erase_if(mUploaded, [](const Uploaded& u) { return !u.seen; });
}

void MeshPass::Collect(uint32_t cullingMask) {
    GatherTimer timer{mStats.gatherSeconds};
    for (auto& list : mOpaque)
        list.clear();
    for (auto& list : mBlended)
        list.clear();
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (r->IsDestroyPending() || !InCullingMask(cullingMask, r->gameObject().layer))
            continue;
        auto kind = static_cast<size_t>(r->mesh);
        auto& list = r->color.a < 0.999f ? mBlended[kind] : mOpaque[kind];
        list.push_back({r->transform().localToWorldMatrix(), r->color, glm::vec4(static_cast<float>(r->pattern), 0.0f, 0.0f, 0.0f)});
    }
    mCustom.clear();
    for (CustomMesh* c : CustomMesh::All())
        if (HasGeometry(*c) && InCullingMask(cullingMask, c->gameObject().layer))
            mCustom.push_back({c->serial(), {c->transform().localToWorldMatrix(), glm::vec4(1.0f)}});
}

void MeshPass::DrawCustom() {
    for (const CustomDraw& draw : mCustom) {
        auto it = std::find_if(mUploaded.begin(), mUploaded.end(), [&draw](const Uploaded& u) { return u.serial == draw.serial; });
        if (it == mUploaded.end())
            continue;
        glBindVertexArray(it->vao);
        glBindBuffer(GL_ARRAY_BUFFER, it->instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof(MeshInstance), &draw.instance, GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, it->indexCount, GL_UNSIGNED_SHORT, nullptr, 1);
        ++mStats.drawCalls;
    }
}

int MeshPass::instanceCount() const {
    int count = 0;
    for (size_t k = 0; k < static_cast<size_t>(cKinds); ++k)
        count += static_cast<int>(mOpaque[k].size() + mBlended[k].size());
    return count;
}

void MeshPass::DrawInstances(int kind, const std::vector<MeshInstance>& list) {
    if (list.empty())
        return;
    auto k = static_cast<size_t>(kind);
    glBindVertexArray(mVao[k]);
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceVbo[k]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(MeshInstance)), list.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, mIndexCount[k], GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(list.size()));
    ++mStats.drawCalls;
}

void MeshPass::DrawOpaque(const glm::mat4& viewProj, const glm::vec3& cameraPos, const ShadowInput& shadow, const RenderSettings& s) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // The engine's left-handed view flips the winding on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glUseProgram(mProgram);
    // Clip space to shadow-map texture space is applied in the vertex stage.
    Uniform(mProgram, "uViewProj", viewProj);
    Uniform(mProgram, "uLightViewProj", shadow.lightViewProj);
    Uniform(mProgram, "uLightDir", glm::normalize(s.lightDirection));
    Uniform(mProgram, "uLightColor", s.lightColor * s.lightIntensity);
    Uniform(mProgram, "uAmbientSky", s.ambientSky);
    Uniform(mProgram, "uAmbientGround", s.ambientGround);
    Uniform(mProgram, "uCameraPos", cameraPos);
    Uniform(mProgram, "uFogColor", s.skyHorizon);
    Uniform(mProgram, "uFog", glm::vec2(s.fogStart, s.fogEnd));
    Uniform(mProgram, "uShadows", shadow.enabled ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadow.map);
    Uniform(mProgram, "uShadowMap", 2);
    glDisable(GL_BLEND);
    for (int k = 0; k < cKinds; ++k) {
        Uniform(mProgram, "uEdges", k == cBox ? 1.0f : 0.0f);
        Uniform(mProgram, "uGround", k == cPlane ? 1.0f : 0.0f);
        if (k == cPlane)
            glDisable(GL_CULL_FACE);
        DrawInstances(k, mOpaque[static_cast<size_t>(k)]);
        glEnable(GL_CULL_FACE);
    }
    // Scenery is seen from inside and outside alike.
    glDisable(GL_CULL_FACE);
    Uniform(mProgram, "uEdges", 0.0f);
    Uniform(mProgram, "uGround", 0.0f);
    DrawCustom();
}

void MeshPass::DrawBlended() {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(mProgram);
    for (int k = 0; k < cKinds; ++k) {
        Uniform(mProgram, "uEdges", k == cBox ? 1.0f : 0.0f);
        Uniform(mProgram, "uGround", 0.0f);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DrawInstances(k, mBlended[static_cast<size_t>(k)]);
    }
}

} // namespace bf
