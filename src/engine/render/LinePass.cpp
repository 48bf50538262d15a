#include "engine/render/LinePass.h"

#include "engine/core/ColorBytes.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprites.h"

#include <algorithm>

namespace bf {

void LinePass::Gather(const glm::vec3& cameraPos, float time, uint32_t cullingMask, SpriteLayers& out) {
    for (LineRenderer* line : LineRenderer::All())
        if (!line->IsDestroyPending() && InCullingMask(cullingMask, line->gameObject().layer))
            AddLine(*line, cameraPos, time, out);
}

void LinePass::AddLine(const LineRenderer& line, const glm::vec3& cameraPos, float time, SpriteLayers& out) {
    const auto& points = line.positions();
    if (points.size() < 2 || (line.startWidth <= 0.0f && line.endWidth <= 0.0f))
        return;
    std::shared_ptr<Material> material = line.material();
    auto& layer = material && material->blend == BlendMode::Additive ? out.additive : out.alpha;

    std::vector<glm::vec3> world(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        world[i] = line.useWorldSpace ? points[i] : line.transform().TransformPoint(points[i]);
    std::vector<float> along(points.size(), 0.0f);
    for (size_t i = 1; i < world.size(); ++i)
        along[i] = along[i - 1] + glm::distance(world[i - 1], world[i]);

    size_t first = layer.size();
    if (material && material->dotSpacing > 0.0f)
        AddDots(line, world, along, cameraPos, layer);
    else
        AddRibbon(line, world, along, cameraPos, time, layer);
    if (!material || material->hiddenAlpha <= 0.0f)
        return;
    for (size_t i = first; i < layer.size(); ++i) {
        SpriteVertex faint = layer[i];
        faint.color.a = static_cast<uint8_t>(static_cast<float>(faint.color.a) * std::clamp(material->hiddenAlpha, 0.0f, 1.0f));
        out.hidden.push_back(faint);
    }
}

void LinePass::AddRibbon(const LineRenderer& line, const std::vector<glm::vec3>& world, const std::vector<float>& along,
                         const glm::vec3& cameraPos, float time, std::vector<SpriteVertex>& layer) {
    std::shared_ptr<Material> material = line.material();
    SpriteId textureId = material ? material->texture : SpriteId::White;
    const SpriteInfo& info = Sprites::Info(textureId);
    glm::vec4 rect(info.uvMin, info.uvMax - info.uvMin);
    glm::vec2 tiling = material ? material->mainTextureScale : glm::vec2(1.0f);
    glm::vec2 offset = material ? material->mainTextureOffset + material->scrollSpeed * time : glm::vec2(0.0f);
    glm::vec4 tint = material ? material->color : glm::vec4(1.0f);
    float total = std::max(along.back(), 1e-6f);

    std::vector<SpriteVertex> strip;
    strip.reserve(world.size() * 2);
    for (size_t i = 0; i < world.size(); ++i) {
        glm::vec3 tangent = world[std::min(i + 1, world.size() - 1)] - world[i > 0 ? i - 1 : 0];
        if (glm::length(tangent) < 1e-6f)
            tangent = glm::vec3(1, 0, 0);
        glm::vec3 toCamera = cameraPos - world[i];
        glm::vec3 side = glm::cross(tangent, toCamera);
        if (glm::length(side) < 1e-6f)
            side = glm::cross(tangent, glm::vec3(0, 1, 0));
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : glm::vec3(0, 1, 0);
        float t = along[i] / total;
        float width = glm::mix(line.startWidth, line.endWidth, t);
        float u = (line.textureMode == LineTextureMode::Tile ? along[i] : t) * tiling.x + offset.x;
        glm::u8vec4 color = ToBytes(line.colorGradient.Evaluate(t) * tint);
        strip.push_back({world[i] - side * width * 0.5f, glm::vec2(u, offset.y), color, rect, 2.0f});
        strip.push_back({world[i] + side * width * 0.5f, glm::vec2(u, offset.y + tiling.y), color, rect, 2.0f});
    }
    for (size_t i = 0; i + 1 < world.size(); ++i) {
        const SpriteVertex& a = strip[i * 2];
        const SpriteVertex& b = strip[i * 2 + 1];
        const SpriteVertex& c = strip[i * 2 + 2];
        const SpriteVertex& d = strip[i * 2 + 3];
        layer.insert(layer.end(), {a, c, d, a, d, b});
    }
}

// Dots keep their size in the world, so seen end-on (a shot's path from behind the cannon) the
// near ones are large and far apart and the far ones small and close: the depth reads. They
// are counted from the last point, which stays put while the other end moves.
void LinePass::AddDots(const LineRenderer& line, const std::vector<glm::vec3>& world, const std::vector<float>& along,
                       const glm::vec3& cameraPos, std::vector<SpriteVertex>& layer) {
    std::shared_ptr<Material> material = line.material();
    const SpriteInfo& info = Sprites::Info(material->texture);
    glm::vec4 tint = material->color;
    float total = along.back();
    if (total <= 0.0f)
        return;
    const glm::vec4 rect(0.0f);
    size_t segment = world.size() - 1; // dots walk back from the last point
    for (float s = total; s >= 0.0f; s -= material->dotSpacing) {
        while (segment > 1 && along[segment - 1] > s)
            --segment;
        float span = along[segment] - along[segment - 1];
        float share = span > 0.0f ? (s - along[segment - 1]) / span : 0.0f;
        glm::vec3 at = glm::mix(world[segment - 1], world[segment], share);
        float t = s / total;
        float half = glm::mix(line.startWidth, line.endWidth, t) * 0.5f;
        glm::vec3 toCamera = cameraPos - at;
        glm::vec3 right = glm::cross(toCamera, glm::vec3(0, 1, 0));
        if (glm::length(right) < 1e-6f)
            right = glm::vec3(1, 0, 0);
        right = glm::normalize(right);
        glm::vec3 up = glm::length(toCamera) > 1e-6f ? glm::normalize(glm::cross(right, toCamera)) : glm::vec3(0, 1, 0);
        glm::vec3 r = right * half, u = up * half;
        glm::u8vec4 color = ToBytes(line.colorGradient.Evaluate(t) * tint);
        SpriteVertex a{at - r - u, info.uvMin, color, rect, 0.0f};
        SpriteVertex b{at + r - u, {info.uvMax.x, info.uvMin.y}, color, rect, 0.0f};
        SpriteVertex c{at + r + u, info.uvMax, color, rect, 0.0f};
        SpriteVertex d{at - r + u, {info.uvMin.x, info.uvMax.y}, color, rect, 0.0f};
        layer.insert(layer.end(), {a, b, c, a, c, d});
    }
}

} // namespace bf
