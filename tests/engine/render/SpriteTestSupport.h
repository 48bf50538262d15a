#pragma once

#include "engine/render/Sprites.h"

#include <glm/glm.hpp>

#include <cstddef>

namespace bf::test {

/// The atlas pixel (RGBA) at the centre of a sprite's drawn area.
inline glm::u8vec4 Centre(SpriteId id) {
    const SpriteInfo& info = Sprites::Info(id);
    glm::ivec2 p((info.uvMin + info.uvMax) * 0.5f * static_cast<float>(Sprites::cAtlasSize));
    size_t i = (static_cast<size_t>(p.y) * Sprites::cAtlasSize + static_cast<size_t>(p.x)) * 4;
    const auto& pixels = Sprites::AtlasPixels();
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

} // namespace bf::test
