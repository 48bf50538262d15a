#pragma once

#include <glm/glm.hpp>

namespace bf {

/// A colour in 0..1 as bytes (clamped, rounded), as vertices carry it.
glm::u8vec4 ToBytes(const glm::vec4& color);

} // namespace bf
