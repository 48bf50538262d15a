#pragma once

#include "engine/render/SpriteVertex.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace bf {

class LineRenderer;

/// Turns the live line renderers into camera-facing ribbons of sprite triangles
/// (renderer-internal; no GL).
class LinePass {
public:
    /// Adds every live line on the layers of `cullingMask`, seen from `cameraPos`, at game time
    /// `time` (scrolling textures).
    static void Gather(const glm::vec3& cameraPos, float time, uint32_t cullingMask, SpriteLayers& out);
    /// Adds one line's ribbon to the layer of its material's blend mode.
    static void AddLine(const LineRenderer& line, const glm::vec3& cameraPos, float time, SpriteLayers& out);
};

} // namespace bf
