#include "engine/ui/BackButton.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTraversal.h"

namespace bf {

BackButton* BackButton::Topmost() {
    BackButton* top = nullptr;
    // Later in drawing order is on top, as for the pointer.
    UiTraversal::VisitObjects([&](GameObject& object) {
        if (auto* back = object.GetComponent<BackButton>(); back != nullptr && back->enabled() && !back->IsDestroyPending())
            top = back;
    });
    return top;
}

bool BackButton::HandleBackKey() {
    if (!Input::GetKeyDown(Key::Escape))
        return false;
    BackButton* top = Topmost();
    if (top == nullptr || !Input::TakeKeyDown(Key::Escape))
        return false;
    // Click checks the button itself: shown and interactable, or nothing happens.
    if (Button* target = top->button.get())
        target->Click();
    return true;
}

void BackButton::RegisterType() { TypeRegistry::Register<BackButton>().Field("button", &BackButton::button); }

} // namespace bf
