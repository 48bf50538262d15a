#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace bf {

/// A corner of a textured triangle of lines, particles and the UI (renderer-internal).
struct SpriteVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::u8vec4 color;
    glm::vec4 rect; ///< atlas rectangle a tiled sprite repeats in (page 2)
    float page;     ///< 0: sprite atlas, 1: font atlas, 2: tiled sprite
};

/// The blended world sprites of one camera, one list (and one draw call) per blend mode.
struct SpriteLayers {
    std::vector<SpriteVertex> alpha;
    std::vector<SpriteVertex> additive;
    /// Alpha-blended, drawn only where the scene is nearer: what shows through it.
    std::vector<SpriteVertex> hidden;
    void Clear() {
        alpha.clear();
        additive.clear();
        hidden.clear();
    }
};

} // namespace bf
