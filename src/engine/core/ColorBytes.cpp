#include "engine/core/ColorBytes.h"

namespace bf {

glm::u8vec4 ToBytes(const glm::vec4& color) {
    glm::vec4 c = glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f;
    return glm::u8vec4(c);
}

} // namespace bf
