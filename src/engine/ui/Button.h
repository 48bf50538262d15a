#pragma once

#include "engine/core/ActiveList.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace bf {

class Graphic;

/// A list of parameterless callbacks run in order; each runs guarded (an exception is logged).
class UiEvent {
public:
    void AddListener(std::function<void()> listener) { mListeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { mListeners.clear(); }
    size_t listenerCount() const { return mListeners.size(); }
    /// Runs every listener.
    void Invoke() const;

private:
    std::vector<std::function<void()>> mListeners;
};

/// A clickable UI element: clicks when the pointer goes down and up again over it (the
/// event system drives it), tinting its graphic while pressed or not interactable.
class Button : public Component {
public:
    /// Its place in `ActiveList<Button>`.
    ActiveSlot mActiveSlot;
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Runs on each click.
    UiEvent onClick;
    /// A button that is not interactable ignores the pointer and shows `disabledColor`.
    bool interactable = true;
    /// The graphic that is tinted; null: the image or text on the same object.
    Ref<Graphic> targetGraphic;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.62f, 0.62f, 0.62f, 0.8f};
    /// Scale of the object while pressed (1: none).
    float pressedScale = 0.95f;

    /// True while the pointer that went down on it is held.
    bool isPressed() const { return mPressed; }
    /// Clicks as if the pointer went down and up over it (when interactable and active).
    void Click();

    // ---- used by the event system ----
    void SetPressed(bool pressed);
    void RefreshTint();

    ~Button() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Graphic* Target() const;
    bool mPressed = false;
    glm::vec3 mRestScale{1.0f};
};

} // namespace bf
