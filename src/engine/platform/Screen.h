#pragma once

#include <glm/glm.hpp>

namespace bf {

/// The size of the screen in pixels, as cameras, canvases and input positions use it:
/// `Input::screenSize` (the window publishes its drawable size there), or 540x960 when
/// nothing has set it (headless runs).
class Screen {
public:
    static constexpr glm::ivec2 cDefaultSize{540, 960};
    static glm::ivec2 size();
    static int width() { return size().x; }
    static int height() { return size().y; }
};

} // namespace bf
