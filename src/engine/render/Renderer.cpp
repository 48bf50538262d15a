#include "engine/render/Renderer.h"
#include "engine/platform/DataFolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlShaders.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiMesh.h"

#include <epoxy/gl.h>
#include <fmt/chrono.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image_write.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define BF_DRIVER_ALLOCATIONS __lsan::ScopedDisabler driverAllocations
#else
#define BF_DRIVER_ALLOCATIONS
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <optional>
#include <stdexcept>

namespace bf {

namespace {
Renderer* sCurrent = nullptr;
constexpr int cMeshKinds = static_cast<int>(MeshKind::Count);
constexpr int cShadowSize = 2048;
constexpr int cSamples = 4;

struct Instance {
    glm::mat4 model;
    glm::vec4 color;
};

// A vertex of lines, particles and the UI.
struct SpriteVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::u8vec4 color;
    glm::vec4 rect;
    float page;
};

struct Target {
    glm::ivec2 size{0};
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    GLuint resolveFbo = 0, resolveColor = 0;

    void Release() {
        if (msaaFbo != 0) {
            glDeleteFramebuffers(1, &msaaFbo);
            glDeleteRenderbuffers(1, &msaaColor);
            glDeleteRenderbuffers(1, &msaaDepth);
            glDeleteFramebuffers(1, &resolveFbo);
            glDeleteRenderbuffers(1, &resolveColor);
        }
        msaaFbo = msaaColor = msaaDepth = resolveFbo = resolveColor = 0;
        size = glm::ivec2(0);
    }

    void Ensure(glm::ivec2 wanted, int samples) {
        if (wanted == size && msaaFbo != 0)
            return;
        Release();
        size = wanted;
        glGenRenderbuffers(1, &msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glGenRenderbuffers(1, &msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenFramebuffers(1, &msaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("the multisampled frame buffer is incomplete");
        glGenRenderbuffers(1, &resolveColor);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glGenFramebuffers(1, &resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("the resolve frame buffer is incomplete");
    }
};

void Uniform(GLuint program, const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
}
void Uniform(GLuint program, const char* name, const glm::vec3& v) { glUniform3fv(glGetUniformLocation(program, name), 1, glm::value_ptr(v)); }
void Uniform(GLuint program, const char* name, const glm::vec2& v) { glUniform2fv(glGetUniformLocation(program, name), 1, glm::value_ptr(v)); }
void Uniform(GLuint program, const char* name, float v) { glUniform1f(glGetUniformLocation(program, name), v); }
void Uniform(GLuint program, const char* name, int v) { glUniform1i(glGetUniformLocation(program, name), v); }

GLuint MakeTexture(GLenum format, int size, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum internal = format == GL_RED ? GL_R8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), size, size, 0, format, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

std::string ScreenshotName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("Screenshot_{:%Y_%m_%d_%H_%M_%S}.png", local);
}
} // namespace

struct Renderer::Backend {
    GLuint meshProgram = 0, depthProgram = 0, skyProgram = 0, spriteProgram = 0;
    std::array<GLuint, cMeshKinds> meshVao{}, meshVbo{}, meshIbo{}, instanceVbo{};
    std::array<GLsizei, cMeshKinds> indexCount{};
    GLuint spriteVao = 0, spriteVbo = 0, skyVao = 0;
    GLuint atlas = 0, font = 0;
    GLuint shadowFbo = 0, shadowMap = 0;
    Target target;
    Target capture;
    std::array<std::vector<Instance>, cMeshKinds> opaque, blended;
    std::vector<SpriteVertex> alphaSprites, additiveSprites, ui;
    UiMesh uiMesh;
    int drawCalls = 0;
    int instances = 0;
    double submitSeconds = 0.0;
    double gatherSeconds = 0.0;

    // Times the engine's own CPU work inside a frame, apart from the driver's.
    struct GatherTimer {
        double& total;
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        ~GatherTimer() { total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
    };
    GLuint currentFbo = 0;

    Backend() {
        meshProgram = GlShaders::Build(GlShaders::cMeshVertex, GlShaders::cMeshFragment, "mesh");
        depthProgram = GlShaders::Build(GlShaders::cDepthVertex, GlShaders::cDepthFragment, "depth");
        skyProgram = GlShaders::Build(GlShaders::cSkyVertex, GlShaders::cSkyFragment, "sky");
        spriteProgram = GlShaders::Build(GlShaders::cSpriteVertex, GlShaders::cSpriteFragment, "sprite");
        for (int k = 0; k < cMeshKinds; ++k) {
            MeshData data = BuildMesh(static_cast<MeshKind>(k));
            glGenVertexArrays(1, &meshVao[k]);
            glBindVertexArray(meshVao[k]);
            glGenBuffers(1, &meshVbo[k]);
            glBindBuffer(GL_ARRAY_BUFFER, meshVbo[k]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshData::Vertex)), data.vertices.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex), reinterpret_cast<void*>(sizeof(glm::vec3)));
            glGenBuffers(1, &meshIbo[k]);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo[k]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)), data.indices.data(), GL_STATIC_DRAW);
            indexCount[k] = static_cast<GLsizei>(data.indices.size());
            glGenBuffers(1, &instanceVbo[k]);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo[k]);
            for (int c = 0; c < 5; ++c) {
                glEnableVertexAttribArray(static_cast<GLuint>(2 + c));
                glVertexAttribPointer(static_cast<GLuint>(2 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(sizeof(glm::vec4) * static_cast<size_t>(c)));
                glVertexAttribDivisor(static_cast<GLuint>(2 + c), 1);
            }
        }
        glGenVertexArrays(1, &spriteVao);
        glBindVertexArray(spriteVao);
        glGenBuffers(1, &spriteVbo);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, rect)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, page)));
        glGenVertexArrays(1, &skyVao);
        glBindVertexArray(0);

        atlas = MakeTexture(GL_RGBA, Sprites::cAtlasSize, Sprites::AtlasPixels().data());
        font = MakeTexture(GL_RED, Font::cAtlasSize, Font::Default().atlasPixels().data());

        glGenTextures(1, &shadowMap);
        glBindTexture(GL_TEXTURE_2D, shadowMap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, cShadowSize, cShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    ~Backend() {
        target.Release();
        capture.Release();
        for (int k = 0; k < cMeshKinds; ++k) {
            glDeleteVertexArrays(1, &meshVao[k]);
            glDeleteBuffers(1, &meshVbo[k]);
            glDeleteBuffers(1, &meshIbo[k]);
            glDeleteBuffers(1, &instanceVbo[k]);
        }
        glDeleteVertexArrays(1, &spriteVao);
        glDeleteVertexArrays(1, &skyVao);
        glDeleteBuffers(1, &spriteVbo);
        glDeleteTextures(1, &atlas);
        glDeleteTextures(1, &font);
        glDeleteTextures(1, &shadowMap);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteProgram(meshProgram);
        glDeleteProgram(depthProgram);
        glDeleteProgram(skyProgram);
        glDeleteProgram(spriteProgram);
    }

    void CollectMeshes() {
        GatherTimer timer{gatherSeconds};
        for (auto& list : opaque)
            list.clear();
        for (auto& list : blended)
            list.clear();
        for (MeshRenderer* r : MeshRenderer::All()) {
            if (r->IsDestroyPending())
                continue;
            int kind = static_cast<int>(r->mesh);
            auto& list = r->color.a < 0.999f ? blended[static_cast<size_t>(kind)] : opaque[static_cast<size_t>(kind)];
            list.push_back({r->transform().localToWorldMatrix(), r->color});
        }
    }

    void DrawInstances(int kind, const std::vector<Instance>& list) {
        if (list.empty())
            return;
        glBindVertexArray(meshVao[static_cast<size_t>(kind)]);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo[static_cast<size_t>(kind)]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, indexCount[static_cast<size_t>(kind)], GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(list.size()));
        ++drawCalls;
    }

    glm::mat4 ShadowPass(const RenderSettings& s, const glm::vec3& cameraPos) {
        glm::vec3 lo(1e30f), hi(-1e30f);
        bool any = false;
        for (int k = 0; k < cMeshKinds; ++k) {
            if (k == static_cast<int>(MeshKind::Plane))
                continue;
            for (const Instance& i : opaque[static_cast<size_t>(k)]) {
                glm::vec3 p(i.model[3]);
                if (glm::distance(p, cameraPos) > s.shadowDistance * 2.0f)
                    continue;
                float r = glm::length(glm::vec3(i.model[0])) + glm::length(glm::vec3(i.model[1])) + glm::length(glm::vec3(i.model[2]));
                lo = glm::min(lo, p - glm::vec3(r * 0.5f));
                hi = glm::max(hi, p + glm::vec3(r * 0.5f));
                any = true;
            }
        }
        if (!any)
            return glm::mat4(0.0f);
        glm::vec3 center = (lo + hi) * 0.5f;
        float radius = std::min(glm::length(hi - lo) * 0.5f + 1.0f, s.shadowDistance);
        glm::vec3 dir = glm::normalize(s.lightDirection);
        glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::mat4 view = glm::lookAt(center - dir * radius * 2.0f, center, up);
        glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 4.0f);
        glm::mat4 lightViewProj = proj * view;

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, cShadowSize, cShadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        glUseProgram(depthProgram);
        Uniform(depthProgram, "uLightViewProj", lightViewProj);
        for (int k = 0; k < cMeshKinds; ++k)
            if (k != static_cast<int>(MeshKind::Plane))
                DrawInstances(k, opaque[static_cast<size_t>(k)]);
        glDisable(GL_POLYGON_OFFSET_FILL);
        // Depth to 0..1 texture space happens in the shader.
        return lightViewProj;
    }

    void AddLine(const LineRenderer& line, const glm::vec3& cameraPos, float time) {
        const auto& points = line.positions();
        if (points.size() < 2 || (line.startWidth <= 0.0f && line.endWidth <= 0.0f))
            return;
        std::shared_ptr<Material> material = line.material();
        SpriteId textureId = material ? material->texture : SpriteId::White;
        const SpriteInfo& info = Sprites::Info(textureId);
        glm::vec4 rect(info.uvMin, info.uvMax - info.uvMin);
        glm::vec2 tiling = material ? material->mainTextureScale : glm::vec2(1.0f);
        glm::vec2 offset = material ? material->mainTextureOffset + material->scrollSpeed * time : glm::vec2(0.0f);
        glm::vec4 tint = material ? material->color : glm::vec4(1.0f);
        auto& out = material && material->blend == BlendMode::Additive ? additiveSprites : alphaSprites;

        std::vector<glm::vec3> world(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            world[i] = line.useWorldSpace ? points[i] : line.transform().TransformPoint(points[i]);
        std::vector<float> along(points.size(), 0.0f);
        for (size_t i = 1; i < world.size(); ++i)
            along[i] = along[i - 1] + glm::distance(world[i - 1], world[i]);
        float total = std::max(along.back(), 1e-6f);

        std::vector<SpriteVertex> strip;
        strip.reserve(world.size() * 2);
        for (size_t i = 0; i < world.size(); ++i) {
            glm::vec3 tangent = world[std::min(i + 1, world.size() - 1)] - world[i > 0 ? i - 1 : 0];
            if (glm::length(tangent) < 1e-6f)
                tangent = glm::vec3(1, 0, 0);
            glm::vec3 toCamera = cameraPos - world[i];
            glm::vec3 side = glm::cross(tangent, toCamera);
            if (glm::length(side) < 1e-6f)
                side = glm::cross(tangent, glm::vec3(0, 1, 0));
            side = glm::length(side) > 1e-6f ? glm::normalize(side) : glm::vec3(0, 1, 0);
            float t = along[i] / total;
            float width = glm::mix(line.startWidth, line.endWidth, t);
            float u = (line.textureMode == LineTextureMode::Tile ? along[i] : t) * tiling.x + offset.x;
            glm::u8vec4 color = ToBytes(line.colorGradient.Evaluate(t) * tint);
            strip.push_back({world[i] - side * width * 0.5f, glm::vec2(u, offset.y), color, rect, 2.0f});
            strip.push_back({world[i] + side * width * 0.5f, glm::vec2(u, offset.y + tiling.y), color, rect, 2.0f});
        }
        for (size_t i = 0; i + 1 < world.size(); ++i) {
            const SpriteVertex& a = strip[i * 2];
            const SpriteVertex& b = strip[i * 2 + 1];
            const SpriteVertex& c = strip[i * 2 + 2];
            const SpriteVertex& d = strip[i * 2 + 3];
            out.insert(out.end(), {a, c, d, a, d, b});
        }
    }

    void AddParticles(const ParticleSystem& system, const glm::quat& cameraRotation) {
        if (system.particles().empty())
            return;
        const std::shared_ptr<Material>& material = system.material;
        SpriteId textureId = material ? material->texture : SpriteId::Dot;
        const SpriteInfo& info = Sprites::Info(textureId);
        glm::vec4 tint = material ? material->color : glm::vec4(1.0f);
        bool additive = material ? material->blend == BlendMode::Additive : false;
        auto& out = additive ? additiveSprites : alphaSprites;
        glm::vec3 right = cameraRotation * glm::vec3(1, 0, 0);
        glm::vec3 up = cameraRotation * glm::vec3(0, 1, 0);
        glm::vec4 rect(0.0f);
        for (const auto& p : system.particles()) {
            float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            float size = p.size * glm::mix(1.0f, system.endSizeFactor, t) * 0.5f;
            glm::u8vec4 color = ToBytes(system.colorOverLifetime.Evaluate(t) * p.tint * tint);
            glm::vec3 r = right * size, u = up * size;
            SpriteVertex a{p.position - r - u, info.uvMin, color, rect, 0.0f};
            SpriteVertex b{p.position + r - u, {info.uvMax.x, info.uvMin.y}, color, rect, 0.0f};
            SpriteVertex c{p.position + r + u, info.uvMax, color, rect, 0.0f};
            SpriteVertex d{p.position - r + u, {info.uvMin.x, info.uvMax.y}, color, rect, 0.0f};
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    }

    void DrawSprites(const std::vector<SpriteVertex>& vertices) {
        if (vertices.empty())
            return;
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)), vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        ++drawCalls;
    }

    void DrawCamera(const Camera& camera, const RenderSettings& s, glm::ivec2 size, bool transparentClear, bool first) {
        const Transform& ct = camera.transform();
        glm::vec3 cameraPos = ct.position();
        glm::mat4 view = camera.viewMatrix();
        glm::mat4 proj = camera.projectionMatrix();
        glm::mat4 viewProj = proj * view;

        glm::mat4 lightViewProj(0.0f);
        bool shadows = s.shadows;
        if (shadows) {
            lightViewProj = ShadowPass(s, cameraPos);
            shadows = lightViewProj != glm::mat4(0.0f);
            glBindFramebuffer(GL_FRAMEBUFFER, currentFbo);
        }
        glViewport(0, 0, size.x, size.y);
        glm::vec4 bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, transparentClear ? bg.a : 1.0f);
        glDepthMask(GL_TRUE);
        // Later cameras draw over the first one's picture.
        glClear(first ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);

        if (first && camera.drawSky && !transparentClear) {
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glUseProgram(skyProgram);
            Uniform(skyProgram, "uInvViewProj", glm::inverse(viewProj));
            Uniform(skyProgram, "uCameraPos", cameraPos);
            Uniform(skyProgram, "uTop", s.skyTop);
            Uniform(skyProgram, "uHorizon", s.skyHorizon);
            Uniform(skyProgram, "uBottom", s.skyBottom);
            Uniform(skyProgram, "uLightDir", s.lightDirection);
            Uniform(skyProgram, "uLightColor", s.lightColor);
            glBindVertexArray(skyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++drawCalls;
        }

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        // The engine's left-handed view flips the winding on screen.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glUseProgram(meshProgram);
        // Clip space to shadow-map texture space is applied in the vertex stage.
        Uniform(meshProgram, "uViewProj", viewProj);
        Uniform(meshProgram, "uLightViewProj", lightViewProj);
        Uniform(meshProgram, "uLightDir", glm::normalize(s.lightDirection));
        Uniform(meshProgram, "uLightColor", s.lightColor * s.lightIntensity);
        Uniform(meshProgram, "uAmbientSky", s.ambientSky);
        Uniform(meshProgram, "uAmbientGround", s.ambientGround);
        Uniform(meshProgram, "uCameraPos", cameraPos);
        Uniform(meshProgram, "uFogColor", s.skyHorizon);
        Uniform(meshProgram, "uFog", glm::vec2(s.fogStart, s.fogEnd));
        Uniform(meshProgram, "uShadows", shadows ? 1.0f : 0.0f);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, shadowMap);
        Uniform(meshProgram, "uShadowMap", 2);
        glDisable(GL_BLEND);
        for (int k = 0; k < cMeshKinds; ++k) {
            Uniform(meshProgram, "uEdges", k == static_cast<int>(MeshKind::Box) ? 1.0f : 0.0f);
            Uniform(meshProgram, "uGround", k == static_cast<int>(MeshKind::Plane) ? 1.0f : 0.0f);
            if (k == static_cast<int>(MeshKind::Plane))
                glDisable(GL_CULL_FACE);
            DrawInstances(k, opaque[static_cast<size_t>(k)]);
            glEnable(GL_CULL_FACE);
        }
        glDisable(GL_CULL_FACE);

        // Lines and particles: blended, tested against the scene but not written to depth.
        std::optional<GatherTimer> timer(std::in_place, gatherSeconds);
        alphaSprites.clear();
        additiveSprites.clear();
        float time = Engine::Exists() ? Time::time() : 0.0f;
        for (LineRenderer* line : LineRenderer::All())
            if (!line->IsDestroyPending())
                AddLine(*line, cameraPos, time);
        for (ParticleSystem* system : ParticleSystem::All())
            if (!system->IsDestroyPending())
                AddParticles(*system, ct.rotation());
        timer.reset();
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glUseProgram(meshProgram);
        for (int k = 0; k < cMeshKinds; ++k) {
            Uniform(meshProgram, "uEdges", k == static_cast<int>(MeshKind::Box) ? 1.0f : 0.0f);
            Uniform(meshProgram, "uGround", 0.0f);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            DrawInstances(k, blended[static_cast<size_t>(k)]);
        }
        UseSpriteProgram(viewProj);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DrawSprites(alphaSprites);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        DrawSprites(additiveSprites);
        glDepthMask(GL_TRUE);
    }

    void UseSpriteProgram(const glm::mat4& viewProj) {
        glUseProgram(spriteProgram);
        Uniform(spriteProgram, "uViewProj", viewProj);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlas);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, font);
        Uniform(spriteProgram, "uAtlas", 0);
        Uniform(spriteProgram, "uFont", 1);
    }

    void DrawUi(glm::ivec2 size, bool overlay, const std::string& overlayText) {
        std::optional<GatherTimer> timer(std::in_place, gatherSeconds);
        for (Canvas* canvas : Canvas::AllSorted())
            canvas->UpdateLayout();
        uiMesh.Clear();
        uiMesh.AddCanvases();
        if (overlay) {
            float scale = std::max(1.0f, static_cast<float>(size.y) / 960.0f);
            uiMesh.AddRect(glm::vec2(0.0f, static_cast<float>(size.y) - 34.0f * scale), glm::vec2(static_cast<float>(size.x), static_cast<float>(size.y)),
                           glm::vec4(0.0f, 0.0f, 0.0f, 0.55f));
            uiMesh.AddLabel(overlayText, glm::vec2(8.0f * scale, static_cast<float>(size.y) - 30.0f * scale), 22.0f * scale,
                            glm::vec4(0.6f, 1.0f, 0.6f, 1.0f), false);
        }
        ui.clear();
        ui.reserve(uiMesh.vertices.size());
        for (const UiVertex& v : uiMesh.vertices)
            ui.push_back({v.position, v.uv, v.color, glm::vec4(0.0f), v.page});
        timer.reset();
        if (ui.empty())
            return;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        UseSpriteProgram(glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y), -100.0f, 100.0f));
        DrawSprites(ui);
    }

    // Draws a whole frame into `t`; returns after the resolve.
    void DrawFrame(Target& t, glm::ivec2 size, const RenderSettings& s, const Camera* only, bool overlay, const std::string& overlayText) {
        // The GL driver compiles and caches on first use and keeps that for the process.
        BF_DRIVER_ALLOCATIONS;
        auto start = std::chrono::steady_clock::now();
        gatherSeconds = 0.0;
        drawCalls = 0;
        t.Ensure(size, cSamples);
        CollectMeshes();
        instances = 0;
        for (int k = 0; k < cMeshKinds; ++k)
            instances += static_cast<int>(opaque[static_cast<size_t>(k)].size() + blended[static_cast<size_t>(k)].size());

        std::vector<Camera*> cameras;
        if (only != nullptr)
            cameras.push_back(const_cast<Camera*>(only));
        else
            for (Camera* c : Camera::allCameras())
                if (!c->IsDestroyPending())
                    cameras.push_back(c);
        std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

        currentFbo = t.msaaFbo;
        glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo);
        glViewport(0, 0, size.x, size.y);
        if (cameras.empty()) {
            glClearColor(s.skyHorizon.r, s.skyHorizon.g, s.skyHorizon.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        for (size_t i = 0; i < cameras.size(); ++i) {
            // The camera maps to the size drawn (a super-sized capture included), then back to the screen.
            cameras[i]->SetTargetSize(size);
            DrawCamera(*cameras[i], s, size, only != nullptr, i == 0);
            cameras[i]->SetTargetSize(glm::ivec2(0));
            glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo);
        }
        if (only == nullptr)
            DrawUi(size, overlay, overlayText);
        submitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.resolveFbo);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }

    PixelImage Read(const Target& t) {
        PixelImage image;
        image.width = t.size.x;
        image.height = t.size.y;
        image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.resolveFbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
        return image;
    }
};

glm::u8vec4 PixelImage::At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba.at(i), rgba.at(i + 1), rgba.at(i + 2), rgba.at(i + 3)};
}

void PixelImage::WritePng(const std::filesystem::path& path) const {
    if (width <= 0 || height <= 0)
        throw std::runtime_error("Cannot write an empty picture to " + path.string());
    // PNG rows run top down; ours bottom up.
    int stride = width * 4;
    const uint8_t* last = rgba.data() + static_cast<size_t>(height - 1) * static_cast<size_t>(stride);
    if (stbi_write_png(path.string().c_str(), width, height, 4, last, -stride) == 0)
        throw std::runtime_error("Cannot write the picture " + path.string());
}

Renderer& Renderer::Install(Engine& engine, const GraphicsOptions& options) {
    return engine.AddSubsystem(std::make_unique<Renderer>(options));
}

Renderer* Renderer::Current() { return sCurrent; }

Renderer::Renderer(const GraphicsOptions& options) : mNull(options.headless) {
    if (!options.headless) {
        BF_DRIVER_ALLOCATIONS;
        Window::Options w;
        w.width = options.width;
        w.height = options.height;
        w.offscreen = options.offscreen;
        w.vsync = options.vsync;
        mWindow = std::make_unique<Window>(w);
        Log::Infof("GL: {} / {}", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                   reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        mBackend = std::make_unique<Backend>();
    }
    sCurrent = this;
}

Renderer::~Renderer() {
    mBackend.reset(); // GL objects go before the context
    mWindow.reset();
    if (sCurrent == this)
        sCurrent = nullptr;
}

void Renderer::RequestScreenshot(const std::filesystem::path& path, int superSize) {
    if (mNull) {
        Log::Warningf("No screenshot {}: the renderer is headless", path.string());
        return;
    }
    mScreenshots.emplace_back(path, std::max(1, superSize));
}

PixelImage Renderer::RenderToPixels(glm::ivec2 size, const Camera* camera) {
    if (mNull)
        return {};
    if (size.x <= 0 || size.y <= 0)
        size = mWindow->drawableSize();
    mBackend->DrawFrame(mBackend->capture, size, settings, camera, false, "");
    PixelImage image = mBackend->Read(mBackend->capture);
    // A capture of another size is not kept around.
    if (mBackend->capture.size != mBackend->target.size)
        mBackend->capture.Release();
    return image;
}

bool Renderer::SaveScreenshotNow(const std::filesystem::path& path, int superSize) {
    if (mNull) {
        Log::Warningf("No screenshot {}: the renderer is headless", path.string());
        return false;
    }
    try {
        PixelImage image = superSize <= 1 && mBackend->target.size.x > 0 ? mBackend->Read(mBackend->target)
                                                                          : RenderToPixels(mWindow->drawableSize() * std::max(1, superSize));
        image.WritePng(path);
        Log::Infof("Screenshot {} ({}x{})", path.string(), image.width, image.height);
        return true;
    } catch (const std::exception& e) {
        Log::Errorf("Screenshot failed: {}", e.what());
        return false;
    }
}

void Renderer::BeginFrame() {
    if (mWindow)
        Input::SetScreenSize(mWindow->drawableSize());
    if (!debugKeys)
        return;
    if (Input::GetKeyDown(Key::F3))
        overlayVisible = !overlayVisible;
    if (Input::GetKeyDown(Key::F12))
        RequestScreenshot(DataFolder::Path() / ScreenshotName());
}

void Renderer::Render() {
    double now = Engine::Exists() ? Time::realtimeSinceStartup() : 0.0;
    mFrameTime = mLastRenderTime >= 0.0 ? static_cast<float>(now - mLastRenderTime) : 0.0f;
    mLastRenderTime = now;
    if (mNull) {
        mDrawCalls = 0;
        mInstances = static_cast<int>(MeshRenderer::All().size());
        return;
    }
    glm::ivec2 size = mWindow->drawableSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    Input::SetScreenSize(size);
    std::string overlay = fmt::format("{:.1f} ms   draws {}   instances {}", mFrameTime * 1000.0f, mDrawCalls, mInstances);
    mBackend->DrawFrame(mBackend->target, size, settings, nullptr, overlayVisible, overlay);
    mDrawCalls = mBackend->drawCalls;
    mInstances = mBackend->instances;
    mSubmitTime = mBackend->submitSeconds;
    mGatherTime = mBackend->gatherSeconds;

    for (auto& [path, superSize] : mScreenshots)
        SaveScreenshotNow(path, superSize);
    mScreenshots.clear();

    glBindFramebuffer(GL_READ_FRAMEBUFFER, mBackend->target.resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    mWindow->SwapBuffers();
}

} // namespace bf
