#include "engine/render/SpritePainter.h"

#include <algorithm>

namespace bf {

SpritePainter::SpritePainter(std::vector<uint8_t>& pixels, int atlasSize, glm::ivec2 origin, int cell, int gutter)
    : mPixels(pixels), mAtlasSize(atlasSize), mOrigin(origin), mCell(cell), mGutter(gutter) {}

void SpritePainter::Fill(const std::function<float(glm::vec2)>& sdf, const std::function<glm::vec4(glm::vec2)>& color, float soft) {
    const float half = HalfCell();
    for (int y = 0; y < mCell; ++y) {
        for (int x = 0; x < mCell; ++x) {
            glm::vec2 p(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half);
            float d = sdf(p);
            float coverage = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
            if (coverage <= 0.0f)
                continue;
            glm::vec4 c = color(p);
            c.a *= coverage;
            Blend(x, y, c);
        }
    }
}

void SpritePainter::Fill(const std::function<float(glm::vec2)>& sdf, glm::vec4 color, float soft) {
    Fill(sdf, [color](glm::vec2) { return color; }, soft);
}

void SpritePainter::Blend(int x, int y, glm::vec4 src) {
    size_t i = (static_cast<size_t>(mOrigin.y + y) * static_cast<size_t>(mAtlasSize) + static_cast<size_t>(mOrigin.x + x)) * 4;
    glm::vec4 dst(mPixels[i], mPixels[i + 1], mPixels[i + 2], mPixels[i + 3]);
    dst /= 255.0f;
    float a = src.a + dst.a * (1.0f - src.a);
    glm::vec3 rgb = a > 0.0f ? (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1.0f - src.a)) / a : glm::vec3(0.0f);
    glm::vec4 out = glm::clamp(glm::vec4(rgb, a), 0.0f, 1.0f) * 255.0f + 0.5f;
    mPixels[i] = static_cast<uint8_t>(out.r);
    mPixels[i + 1] = static_cast<uint8_t>(out.g);
    mPixels[i + 2] = static_cast<uint8_t>(out.b);
    mPixels[i + 3] = static_cast<uint8_t>(out.a);
}

} // namespace bf
