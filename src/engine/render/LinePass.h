#pragma once

#include "engine/render/SpriteVertex.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace bf {

class LineRenderer;

/// Turns the live line renderers into camera-facing ribbons of sprite triangles
/// (renderer-internal; no GL).
class LinePass {
public:
    /// Adds every live line on the layers of `cullingMask`, seen from `cameraPos`, at game time
    /// `time` (scrolling textures).
    static void Gather(const glm::vec3& cameraPos, float time, uint32_t cullingMask, SpriteLayers& out);
    /// Adds one line's ribbon (or dots) to the layer of its material's blend mode, and its
    /// faint see-through copy when the material has one.
    static void AddLine(const LineRenderer& line, const glm::vec3& cameraPos, float time, SpriteLayers& out);

private:
    static void AddRibbon(const LineRenderer& line, const std::vector<glm::vec3>& world, const std::vector<float>& along,
                          const glm::vec3& cameraPos, float time, std::vector<SpriteVertex>& layer);
    static void AddDots(const LineRenderer& line, const std::vector<glm::vec3>& world, const std::vector<float>& along,
                        const glm::vec3& cameraPos, std::vector<SpriteVertex>& layer);
};

} // namespace bf
