#pragma once

#include "engine/render/FrameStats.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace bf {

struct RenderSettings;

/// The sky gradient with the sun, one full-screen triangle behind everything (renderer-internal).
class SkyPass {
public:
    explicit SkyPass(FrameStats& stats);
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    /// Draws the sky without depth test or blending; one draw call.
    void Draw(const glm::mat4& viewProj, const glm::vec3& cameraPos, const RenderSettings& s);

private:
    FrameStats& mStats;
    GLuint mProgram = 0;
    GLuint mVao = 0;
};

} // namespace bf
