#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace bf {

class Button;
class GameObject;
class Image;
class Text;

/// Small builders for screens made in code: a box in its parent, a label, a button with a
/// caption. Units are the canvas's reference units.
struct UiBuild {
    /// A UI object under `parent` with its layout set at once.
    static GameObject& Box(GameObject& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                           glm::vec2 position, glm::vec2 size);
    /// A UI object filling its parent.
    static GameObject& Fill(GameObject& parent, const std::string& name);
    /// A text on `object`.
    static Text& Label(GameObject& object, const std::string& text, int size, glm::vec4 color = glm::vec4(1.0f));
    /// A button at the top left of its parent's box, `position` from that corner (y down
    /// negative), with a caption; `onClick` runs on each click.
    static Button& CaptionButton(GameObject& parent, const std::string& name, const std::string& caption, glm::vec2 position,
                                 glm::vec2 size, int fontSize, std::function<void()> onClick);
    /// The image a caption button is drawn with.
    static Image* Face(Button& button);
};

} // namespace bf
