/*
 * Paints the sky from the render settings with a single triangle that has no vertex buffer. Draw
 * belongs after the clear and before the meshes, as it tests no depth and would cover them.
 */
#include "engine/render/SkyPass.h"

#include "engine/render/GlShaders.h"
#include "engine/render/GlUniform.h"
#include "engine/render/RenderSettings.h"

namespace bf {

SkyPass::SkyPass(FrameStats& stats) : mStats(stats) {
    mProgram = GlShaders::Build(GlShaders::cSkyVertex, GlShaders::cSkyFragment, "sky");
    // The triangle comes from gl_VertexID; GL ES still wants a vertex array bound.
    glGenVertexArrays(1, &mVao);
}

SkyPass::~SkyPass() {
    glDeleteVertexArrays(1, &mVao);
    glDeleteProgram(mProgram);
}

void SkyPass::Draw(const glm::mat4& viewProj, const glm::vec3& cameraPos, const RenderSettings& s) {
    // With the test off GL writes no depth either, so the cleared depth stands for the meshes.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(mProgram);
    // The inverse leads from clip space back to world space.
    Uniform(mProgram, "uInvViewProj", glm::inverse(viewProj));
    Uniform(mProgram, "uCameraPos", cameraPos);
    Uniform(mProgram, "uTop", s.skyTop);
    Uniform(mProgram, "uHorizon", s.skyHorizon);
    Uniform(mProgram, "uBottom", s.skyBottom);
    Uniform(mProgram, "uLightDir", s.lightDirection);
    Uniform(mProgram, "uLightColor", s.lightColor);
    glBindVertexArray(mVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++mStats.drawCalls;
}

} // namespace bf
