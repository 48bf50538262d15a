#include "engine/platform/Screen.h"

#include "engine/input/Input.h"

namespace bf {

glm::ivec2 Screen::size() {
    glm::ivec2 s = Input::screenSize();
    return (s.x > 0 && s.y > 0) ? s : cDefaultSize;
}

} // namespace bf
