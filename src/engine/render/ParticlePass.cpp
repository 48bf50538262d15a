#include "engine/render/ParticlePass.h"

#include "engine/core/ColorBytes.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprites.h"

#include <algorithm>

namespace bf {

void ParticlePass::Gather(const glm::quat& cameraRotation, uint32_t cullingMask, SpriteLayers& out) {
    for (ParticleSystem* system : ParticleSystem::All())
        if (!system->IsDestroyPending() && InCullingMask(cullingMask, system->gameObject().layer))
            AddParticles(*system, cameraRotation, out);
}

void ParticlePass::AddParticles(const ParticleSystem& system, const glm::quat& cameraRotation, SpriteLayers& out) {
    if (system.particles().empty())
        return;
    const std::shared_ptr<Material>& material = system.material;
    SpriteId textureId = material ? material->texture : SpriteId::Dot;
    const SpriteInfo& info = Sprites::Info(textureId);
    glm::vec4 tint = material ? material->color : glm::vec4(1.0f);
    bool additive = material ? material->blend == BlendMode::Additive : false;
    auto& layer = additive ? out.additive : out.alpha;
    glm::vec3 right = cameraRotation * glm::vec3(1, 0, 0);
    glm::vec3 up = cameraRotation * glm::vec3(0, 1, 0);
    glm::vec4 rect(0.0f);
    for (const auto& p : system.particles()) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        float size = p.size * glm::mix(1.0f, system.endSizeFactor, t) * 0.5f;
        glm::u8vec4 color = ToBytes(system.colorOverLifetime.Evaluate(t) * p.tint * tint);
        glm::vec3 r = right * size, u = up * size;
        SpriteVertex a{p.position - r - u, info.uvMin, color, rect, 0.0f};
        SpriteVertex b{p.position + r - u, {info.uvMax.x, info.uvMin.y}, color, rect, 0.0f};
        SpriteVertex c{p.position + r + u, info.uvMax, color, rect, 0.0f};
        SpriteVertex d{p.position - r + u, {info.uvMin.x, info.uvMax.y}, color, rect, 0.0f};
        layer.insert(layer.end(), {a, b, c, a, c, d});
    }
}

} // namespace bf
