#pragma once

#include "engine/render/MeshPass.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace bf {

struct RenderSettings;

/// The one light's shadow map: the opaque meshes near the camera drawn into a depth
/// texture from the light (renderer-internal).
class ShadowPass {
public:
    ShadowPass();
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    /// Draws the casters into the map; leaves the shadow frame buffer bound. The result is
    /// off (and nothing drawn) when no caster is within reach of the camera.
    ShadowInput Render(MeshPass& meshes, const RenderSettings& s, const glm::vec3& cameraPos);
    /// The depth texture; the mesh pass binds it whether or not shadows are on.
    GLuint map() const { return mMap; }

private:
    GLuint mProgram = 0;
    GLuint mFbo = 0;
    GLuint mMap = 0;
};

} // namespace bf
