#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace bf {

void Material::SetTextureScale(const std::string& property, const glm::vec2& scale) {
    if (property != "_MainTex") {
        Log::Warningf("Material {}: no texture property {}", name, property);
        return;
    }
    mainTextureScale = scale;
}

glm::vec2 Material::GetTextureScale(const std::string& property) const {
    return property == "_MainTex" ? mainTextureScale : glm::vec2(1.0f);
}

} // namespace bf
