#pragma once

#include <glm/glm.hpp>

namespace bf {

class GameObject;
class Image;
class Text;

/// The parts of a rewarded-video button that show whether a video is ready; any may be missing.
struct VideoButtonLook {
    Image* playIcon = nullptr;
    Image* coinIcon = nullptr;
    Text* text = nullptr;
    GameObject* waitingCircle = nullptr; ///< the spinner, carrying a `RotateSelf2`
    glm::vec4 falseColor{1.0f};          ///< the look while no video is ready

    /// White with the spinner stopped, hidden and reset while a video is ready; greyed with the
    /// spinner turning while none is. The coin symbol is always shown.
    void Apply(bool ready) const;
};

} // namespace bf
