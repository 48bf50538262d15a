#pragma once

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

namespace bf {

class Image;
class Text;
struct SpriteInfo;
enum class TextAnchor;

/// One corner of a UI triangle in screen pixels (bottom left origin).
struct UiVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::u8vec4 color{255};
    /// 0: sprite atlas, 1: font atlas (coverage in red).
    float page = 0.0f;
};

/// An image drawn as one axis-aligned screen rectangle at full opacity of its colour.
struct UiOpaqueRect {
    size_t firstVertex = 0; ///< where its triangles start in `UiMesh::vertices`
    glm::vec2 min{0.0f}, max{0.0f};     ///< screen pixels
    glm::vec2 uvMin{0.0f}, uvMax{0.0f}; ///< the atlas rectangle stretched over it
};

/// The triangles of the UI for one frame, in drawing order; the renderer draws them in one call.
class UiMesh {
public:
    std::vector<UiVertex> vertices;
    /// The images that hide what is drawn before them where the sprite is opaque, in drawing order.
    std::vector<UiOpaqueRect> opaqueRects;

    /// Adds every active canvas's images and texts.
    void AddCanvases();
    void AddImage(const Image& image);
    void AddText(const Text& text);
    /// A line of text at a screen position (bottom left of the first line's box), size in pixels.
    void AddLabel(std::string_view utf8, glm::vec2 position, float pixelSize, glm::vec4 color, bool outline);
    /// A flat rectangle in screen pixels.
    void AddRect(glm::vec2 min, glm::vec2 max, glm::vec4 color);
    void Clear() {
        vertices.clear();
        opaqueRects.clear();
    }

private:
    void AddTextBlock(std::string_view utf8, const glm::mat4& toScreen, glm::vec2 rectMin, glm::vec2 rectMax,
                      float fontSize, TextAnchor alignment, float lineSpacing, bool wrap, glm::vec4 color,
                      bool outline, glm::vec4 outlineColor, float outlineWidth, bool shadow);
    void AddSliced(const glm::mat4& m, glm::vec2 p0, glm::vec2 p1, const SpriteInfo& sprite, float multiplier, glm::u8vec4 color);
    void AddRoundFill(const glm::mat4& m, glm::vec2 p0, glm::vec2 p1, const SpriteInfo& sprite, const Image& image, glm::u8vec4 color);
    void NoteOpaque(size_t firstVertex, glm::vec2 uv0, glm::vec2 uv1);
    void AddQuad(const glm::mat4& m, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::u8vec4 color, float page);
    void AddTriangle(const glm::mat4& m, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 ua, glm::vec2 ub,
                     glm::vec2 uc, glm::u8vec4 color, float page);
};

/// A colour in 0..1 as bytes.
glm::u8vec4 ToBytes(const glm::vec4& color);

} // namespace bf
