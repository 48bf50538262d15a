#include "ui/UiBuild.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace bf {

GameObject& UiBuild::Box(GameObject& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                         glm::vec2 position, glm::vec2 size) {
    GameObject* object = RectTransform::CreateObject(name, &parent.transform());
    object->GetComponent<RectTransform>()->Set(anchorMin, anchorMax, pivot, position, size);
    return *object;
}

GameObject& UiBuild::Fill(GameObject& parent, const std::string& name) {
    return Box(parent, name, glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(0.0f));
}

Text& UiBuild::Label(GameObject& object, const std::string& text, int size, glm::vec4 color) {
    Text* label = object.AddComponent<Text>(text, size);
    label->color = color;
    return *label;
}

Button& UiBuild::CaptionButton(GameObject& parent, const std::string& name, const std::string& caption, glm::vec2 position,
                               glm::vec2 size, int fontSize, std::function<void()> onClick) {
    GameObject& object = Box(parent, name, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, position, size);
    object.AddComponent<Image>(SpriteId::Button, ImageType::Sliced);
    Button* button = object.AddComponent<Button>();
    button->onClick.AddListener(std::move(onClick));
    Text& label = Label(Fill(object, "Caption"), caption, fontSize);
    label.bestFit = true;
    // A caption on one line shrinks to fit rather than breaking a word.
    label.wrap = caption.find('\n') != std::string::npos;
    return *button;
}

Image* UiBuild::Face(Button& button) { return button.gameObject().GetComponent<Image>(); }

} // namespace bf
