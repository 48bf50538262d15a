/*
 * Draws scene depth as the light sees it into a fixed-size square texture. Render first bounds the
 * casters near the camera, fits an orthographic light box around them, then draws the opaque
 * meshes with it. The returned matrix and texture belong together and hold until the next Render.
 * Planes are left out of both the bounds and the drawing, so they cast no shadow.
 */
#include "engine/render/ShadowPass.h"

#include "engine/render/GlShaders.h"
#include "engine/render/GlUniform.h"
#include "engine/render/RenderSettings.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace bf {

namespace {
constexpr int cShadowSize = 2048;
constexpr int cPlane = static_cast<int>(MeshKind::Plane);
} // namespace

ShadowPass::ShadowPass() {
    mProgram = GlShaders::Build(GlShaders::cDepthVertex, GlShaders::cDepthFragment, "depth");
    glGenTextures(1, &mMap);
    glBindTexture(GL_TEXTURE_2D, mMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, cShadowSize, cShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of a depth comparison instead of the depth: lit where the
    // reference is at most the stored value.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &mFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, mMap, 0);
    GLenum none = GL_NONE;
    // There is no colour attachment, so colour drawing and reading are turned off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowPass::~ShadowPass() {
    glDeleteTextures(1, &mMap);
    glDeleteFramebuffers(1, &mFbo);
    glDeleteProgram(mProgram);
}

ShadowInput ShadowPass::Render(MeshPass& meshes, const RenderSettings& s, const glm::vec3& cameraPos) {
    ShadowInput off{glm::mat4(0.0f), false, mMap};
    glm::vec3 lo(1e30f), hi(-1e30f);
    bool any = false;
    for (int k = 0; k < MeshPass::cKinds; ++k) {
        if (k == cPlane)
            continue;
        for (const MeshInstance& i : meshes.opaque(k)) {
            glm::vec3 p(i.model[3]);
            // Measured from the mesh's origin. The test only sizes the box; instances beyond it
            // are still submitted below and clipped where they fall outside.
            if (glm::distance(p, cameraPos) > s.shadowDistance * 2.0f)
                continue;
            // The sum of the three axis scales: 2, 1 and 1 give 4, so the bounds reach 2 to each
            // side, enough for a mesh one unit across at any rotation.
            float r = glm::length(glm::vec3(i.model[0])) + glm::length(glm::vec3(i.model[1])) + glm::length(glm::vec3(i.model[2]));
            lo = glm::min(lo, p - glm::vec3(r * 0.5f));
            hi = glm::max(hi, p + glm::vec3(r * 0.5f));
            any = true;
        }
    }
    if (!any)
        return off;
    glm::vec3 center = (lo + hi) * 0.5f;
    // Half the diagonal plus a margin of 1, capped so that a wide scene doesn't spread the texels
    // too thin.
    float radius = std::min(glm::length(hi - lo) * 0.5f + 1.0f, s.shadowDistance);
    glm::vec3 dir = glm::normalize(s.lightDirection);
    // lookAt breaks down when up runs along the view direction, so a nearly vertical light takes
    // Z.
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye stands two radii back: at radius 10 it is 20 away, and the casters lie between 10
    // and 30 of a range ending at 40.
    glm::mat4 view = glm::lookAt(center - dir * radius * 2.0f, center, up);
    glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 4.0f);
    glm::mat4 lightViewProj = proj * view;

    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    glViewport(0, 0, cShadowSize, cShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, so surfaces don't shadow themselves.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(mProgram);
    Uniform(mProgram, "uLightViewProj", lightViewProj);
    for (int k = 0; k < MeshPass::cKinds; ++k)
        if (k != cPlane)
            meshes.DrawInstances(k, meshes.opaque(k));
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Depth to 0..1 texture space happens in the shader.
    return {lightViewProj, lightViewProj != glm::mat4(0.0f), mMap};
}

} // namespace bf
