#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace bf {

/// Paints one sprite's cell of the atlas from signed distances (see Sdf): the origin is the
/// cell centre, y up, one unit a pixel.
class SpritePainter {
public:
    /// A painter over the `cell`-pixel square at `origin` of a square RGBA8 atlas `atlasSize` wide.
    SpritePainter(std::vector<uint8_t>& pixels, int atlasSize, glm::ivec2 origin, int cell, int gutter);

    /// Half the side of the area a sprite may use, inside the gutter that keeps neighbours apart.
    float Half() const { return static_cast<float>(mCell) * 0.5f - static_cast<float>(mGutter); }
    /// Half the side of the whole cell (for sprites that fill it, gutter included).
    float HalfCell() const { return static_cast<float>(mCell) * 0.5f; }

    /// Paints a shape over what is there, edges `soft` pixels wide; `color` may vary with the position.
    void Fill(const std::function<float(glm::vec2)>& sdf, const std::function<glm::vec4(glm::vec2)>& color, float soft = 1.0f);
    /// Paints a shape in one colour.
    void Fill(const std::function<float(glm::vec2)>& sdf, glm::vec4 color, float soft = 1.0f);

private:
    void Blend(int x, int y, glm::vec4 src);

    std::vector<uint8_t>& mPixels;
    int mAtlasSize;
    glm::ivec2 mOrigin;
    int mCell;
    int mGutter;
};

} // namespace bf
