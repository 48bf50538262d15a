#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bf {

/// The texture a UI triangle samples; the renderer holds both.
enum class UiTexture : uint8_t {
    Sprites, ///< the sprite atlas (`Sprites`)
    Font,    ///< the font atlas (`Font`), coverage in red
};

/// One corner of a UI triangle in screen pixels (bottom left origin).
struct UiVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::u8vec4 color{255};
    UiTexture texture = UiTexture::Sprites;
};

/// An image drawn as one axis-aligned screen rectangle at full opacity of its colour.
struct UiOpaqueRect {
    size_t firstVertex = 0; ///< where its triangles start in `UiDrawList::vertices`
    glm::vec2 min{0.0f}, max{0.0f};     ///< screen pixels
    glm::vec2 uvMin{0.0f}, uvMax{0.0f}; ///< the sprite atlas rectangle stretched over it
};

/// The UI of one frame as the renderer draws it: plain triangles in drawing order, over the
/// finished picture, in one call.
struct UiDrawList {
    std::vector<UiVertex> vertices;
    /// The images that hide what is drawn before them where the sprite is opaque, in drawing order.
    std::vector<UiOpaqueRect> opaqueRects;

    void Clear() {
        vertices.clear();
        opaqueRects.clear();
    }
};

} // namespace bf
