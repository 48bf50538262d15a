#pragma once

#include "engine/core/ActiveList.h"
#include "engine/core/Behaviour.h"

#include <glm/glm.hpp>

#include <map>

namespace bf {

class Button;
class Graphic;
class GameObject;

/// Routes the pointer to the UI: hit-tests the raycast targets of the active canvases,
/// presses and clicks buttons (on release over the same button), and answers whether the
/// pointer is over the UI; the back key clicks the back button of the screen on top (see
/// `BackButton`). Reads `Input` (mouse, else touches), so it works headless and with scripted
/// input. It runs early in the frame's updates, before the game reads the pointer or the keys.
class EventSystem : public Behaviour {
public:
    /// Its place in `ActiveList<EventSystem>`.
    ActiveSlot mActiveSlot;
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    EventSystem();
    ~EventSystem() override;

    /// The active event system, or null.
    static EventSystem* current();

    /// True when the mouse pointer is over a raycast target.
    bool IsPointerOverGameObject() const;
    /// True when the touch with this finger id (or the mouse, for -1) is over a raycast target.
    bool IsPointerOverGameObject(int pointerId) const;
    /// The topmost raycast-target graphic at a screen point (pixels, bottom left), or null.
    static Graphic* RaycastAt(const glm::vec2& screen);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void PointerDown(int pointerId, const glm::vec2& position);
    void PointerUp(int pointerId, const glm::vec2& position);
    std::map<int, Ref<Button>> mPressed; // pointer id -> pressed button
};

} // namespace bf
