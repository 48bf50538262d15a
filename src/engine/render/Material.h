#pragma once

#include "engine/render/Sprites.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace bf {

/// How a line or particle material blends with what is behind it.
enum class BlendMode { Alpha, Additive };

/// A material for lines and particles: a texture from the sprite atlas (repeated by the
/// tiling), a tint and a blend mode. Materials are shared; changing one changes every user.
class Material {
public:
    Material() = default;
    explicit Material(std::string materialName, SpriteId textureId = SpriteId::White, BlendMode blendMode = BlendMode::Alpha)
        : name(std::move(materialName)), texture(textureId), blend(blendMode) {}

    /// Makes a shared material.
    static std::shared_ptr<Material> Create(std::string name, SpriteId texture = SpriteId::White,
                                            BlendMode blend = BlendMode::Alpha) {
        return std::make_shared<Material>(std::move(name), texture, blend);
    }

    std::string name = "Default";
    /// Shader name kept for scene data; every material is drawn with the sprite shader.
    std::string shader = "Sprites/Default";
    SpriteId texture = SpriteId::White;
    BlendMode blend = BlendMode::Alpha;
    glm::vec4 color{1.0f};
    /// Repeats of the texture along the line (x) and across it (y).
    glm::vec2 mainTextureScale{1.0f, 1.0f};
    glm::vec2 mainTextureOffset{0.0f, 0.0f};
    /// Scroll speed of the texture offset in repeats per second (a moving dashed line).
    glm::vec2 scrollSpeed{0.0f, 0.0f};
    /// Above 0: a line in this material is drawn as round camera-facing dots this far apart
    /// (world units, counted from the line's last point), each as wide as the line there.
    float dotSpacing = 0.0f;
    /// Opacity of a line's parts that the scene hides, drawn faintly through it (0: not drawn).
    float hiddenAlpha = 0.0f;

    /// Sets the tiling of a named texture property; only "_MainTex" exists.
    void SetTextureScale(const std::string& property, const glm::vec2& scale);
    glm::vec2 GetTextureScale(const std::string& property) const;
};

} // namespace bf
