#include "engine/ui/EventSystem.h"

#include "engine/core/ActiveList.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTraversal.h"

namespace bf {

EventSystem::EventSystem() {
    // Clicks are handled before the game's own updates read the pointer.
    Engine::SetExecutionOrder<EventSystem>(-1000);
}

EventSystem::~EventSystem() { ActiveList<EventSystem>::Remove(this); }
void EventSystem::OnEnable() { ActiveList<EventSystem>::Add(this); }

void EventSystem::OnDisable() {
    ActiveList<EventSystem>::Remove(this);
    for (auto& [id, button] : mPressed)
        if (button)
            button->SetPressed(false);
    mPressed.clear();
}

EventSystem* EventSystem::current() {
    for (EventSystem* e : ActiveList<EventSystem>::Items())
        if (!e->IsDestroyPending())
            return e;
    return nullptr;
}

Graphic* EventSystem::RaycastAt(const glm::vec2& screen) {
    Graphic* hit = nullptr;
    // Later in drawing order is on top, so the last hit wins.
    UiTraversal::VisitGraphics([&](Graphic& g) {
        if (g.raycastTarget)
            if (RectTransform* rt = g.rectTransform(); rt != nullptr && rt->ContainsScreenPoint(screen, g.raycastPadding))
                hit = &g;
    });
    return hit;
}

bool EventSystem::IsPointerOverGameObject() const { return IsPointerOverGameObject(-1); }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // The fire key's press is a shot at the aim point, wherever that is.
    if (pointerId < 0 && InputActions::pointerIsFire())
        return false;
    if (pointerId < 0)
        return RaycastAt(glm::vec2(Input::mousePosition())) != nullptr;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch touch = Input::GetTouch(i);
        if (touch.fingerId == pointerId)
            return RaycastAt(touch.position) != nullptr;
    }
    return false;
}

namespace {
Button* ButtonAt(const glm::vec2& position) {
    Graphic* g = EventSystem::RaycastAt(position);
    return g != nullptr ? g->GetComponentInParent<Button>() : nullptr;
}
} // namespace

void EventSystem::PointerDown(int pointerId, const glm::vec2& position) {
    Button* button = ButtonAt(position);
    if (button == nullptr || !button->interactable)
        return;
    button->SetPressed(true);
    mPressed[pointerId] = button;
}

void EventSystem::PointerUp(int pointerId, const glm::vec2& position) {
    auto it = mPressed.find(pointerId);
    if (it == mPressed.end())
        return;
    Ref<Button> pressed = it->second;
    mPressed.erase(it);
    if (!pressed)
        return;
    pressed->SetPressed(false);
    if (ButtonAt(position) == pressed.get())
        pressed->Click();
}

void EventSystem::Update() {
    for (Canvas* canvas : Canvas::AllSorted())
        canvas->UpdateLayout();
    BackButton::HandleBackKey();
    if (Input::touchCount() > 0) {
        for (int i = 0; i < Input::touchCount(); ++i) {
            Touch touch = Input::GetTouch(i);
            if (touch.phase == TouchPhase::Began)
                PointerDown(touch.fingerId, touch.position);
            if (touch.phase == TouchPhase::Ended)
                PointerUp(touch.fingerId, touch.position);
            if (touch.phase == TouchPhase::Canceled)
                if (auto it = mPressed.find(touch.fingerId); it != mPressed.end()) {
                    if (it->second)
                        it->second->SetPressed(false);
                    mPressed.erase(it);
                }
        }
    } else if (!InputActions::pointerIsFire()) {
        glm::vec2 mouse(Input::mousePosition());
        if (Input::GetMouseButtonDown(0))
            PointerDown(-1, mouse);
        if (Input::GetMouseButtonUp(0))
            PointerUp(-1, mouse);
    }
    for (Button* b : ActiveList<Button>::Items())
        b->RefreshTint();
}

void EventSystem::RegisterType() {
    TypeRegistry::Register<EventSystem>();
}

} // namespace bf
