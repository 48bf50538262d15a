#include "engine/render/LinePass.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiMesh.h"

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
    SpriteId textureId = material ? material->texture : SpriteId::White;
    const SpriteInfo& info = Sprites::Info(textureId);
    glm::vec4 rect(info.uvMin, info.uvMax - info.uvMin);
    glm::vec2 tiling = material ? material->mainTextureScale : glm::vec2(1.0f);
    glm::vec2 offset = material ? material->mainTextureOffset + material->scrollSpeed * time : glm::vec2(0.0f);
    glm::vec4 tint = material ? material->color : glm::vec4(1.0f);
    auto& layer = material && material->blend == BlendMode::Additive ? out.additive : out.alpha;

    std::vector<glm::vec3> world(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        world[i] = line.useWorldSpace ? points[i] : line.transform().TransformPoint(points[i]);
    std::vector<float> along(points.size(), 0.0f);
    for (size_t i = 1; i < world.size(); ++i)
        along[i] = along[i - 1] + glm::distance(world[i - 1], world[i]);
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

} // namespace bf
