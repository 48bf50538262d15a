#pragma once

#include "engine/render/UiDrawList.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <utility>

namespace bf {

class Image;
class Text;
struct SpriteInfo;
enum class TextAnchor;

/// Builds the UI's draw list for one frame from the canvases' widgets: their images and texts
/// as triangles in drawing order.
class UiMesh : public UiDrawList {
public:
    UiMesh() = default;
    /// Builds into the storage of `list` (its vectors keep their capacity).
    explicit UiMesh(UiDrawList&& list) : UiDrawList(std::move(list)) {}

    /// What the renderer draws over a frame of `size` pixels: lays the canvases out and adds
    /// them; with `overlay` a bar with `overlayText` goes on top (the renderer's UI source).
    static void FillFrame(glm::ivec2 size, bool overlay, const std::string& overlayText, UiDrawList& out);

    /// Adds every active canvas's images and texts.
    void AddCanvases();
    void AddImage(const Image& image);
    void AddText(const Text& text);
    /// A line of text at a screen position (bottom left of the first line's box), size in pixels.
    void AddLabel(std::string_view utf8, glm::vec2 position, float pixelSize, glm::vec4 color, bool outline);
    /// A flat rectangle in screen pixels.
    void AddRect(glm::vec2 min, glm::vec2 max, glm::vec4 color);
private:
    void AddTextBlock(std::string_view utf8, const glm::mat4& toScreen, glm::vec2 rectMin, glm::vec2 rectMax,
                      float fontSize, TextAnchor alignment, float lineSpacing, bool wrap, glm::vec4 color,
                      bool outline, glm::vec4 outlineColor, float outlineWidth, bool shadow);
    void AddSliced(const glm::mat4& m, glm::vec2 p0, glm::vec2 p1, const SpriteInfo& sprite, float multiplier, glm::u8vec4 color);
    void AddRoundFill(const glm::mat4& m, glm::vec2 p0, glm::vec2 p1, const SpriteInfo& sprite, const Image& image, glm::u8vec4 color);
    void NoteOpaque(size_t firstVertex, glm::vec2 uv0, glm::vec2 uv1);
    void AddQuad(const glm::mat4& m, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::u8vec4 color, UiTexture texture);
    void AddTriangle(const glm::mat4& m, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 ua, glm::vec2 ub,
                     glm::vec2 uc, glm::u8vec4 color, UiTexture texture);
};

} // namespace bf
