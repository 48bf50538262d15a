/*
 * Handles a button's clicks, its pressed look and its tint. The event system calls SetPressed and
 * Click as the pointer moves through a press, and the back key also goes through Click, so both
 * obey the same checks. UiEvent runs the listeners. Enabled buttons register in the active list,
 * through which the event system refreshes their tints.
 */
#include "engine/ui/Button.h"

#include "engine/core/ActiveList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace bf {

void UiEvent::Invoke() const {
    // A copy: a listener may change the list (a panel rebinding its buttons).
    auto listeners = mListeners;
    for (const auto& listener : listeners) {
        // Guarded one by one, so that a failing listener does not keep the later ones from
        // running.
        try {
            // Calling an empty std::function would throw, so empty ones are skipped.
            if (listener)
                listener();
        } catch (const std::exception& e) {
            Log::Errorf("Button click callback failed: {}", e.what());
        } catch (...) {
            Log::Error("Button click callback failed: unknown exception");
        }
    }
}

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.get())
        return g;
    return GetComponent<Graphic>();
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled())
        return;
    onClick.Invoke();
}

void Button::SetPressed(bool pressed) {
    // A second press would otherwise take the shrunk scale for the rest scale and shrink the
    // button further.
    if (pressed == mPressed)
        return;
    Transform& t = transform();
    if (pressed) {
        // Read at each press, so a scale changed between presses is kept: 2 becomes 1.9 at the
        // default 0.95 and returns to 2.
        mRestScale = t.localScale();
        t.SetLocalScale(mRestScale * pressedScale);
    } else if (pressedScale != 1.0f) {
        t.SetLocalScale(mRestScale);
    }
    // Must be set before RefreshTint, which picks the color from it.
    mPressed = pressed;
    RefreshTint();
}

void Button::RefreshTint() {
    // Being disabled wins over being pressed.
    if (Graphic* g = Target())
        g->tint = !interactable ? disabledColor : (mPressed ? pressedColor : normalColor);
}

Button::~Button() { ActiveList<Button>::Remove(this); }
void Button::OnEnable() { ActiveList<Button>::Add(this); }

void Button::OnDisable() {
    ActiveList<Button>::Remove(this);
    // Gives back the scale of a button disabled while held, which would otherwise stay shrunk.
    SetPressed(false);
}

void Button::RegisterType() {
    TypeRegistry::Register<Button>()
        .Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("pressedScale", &Button::pressedScale);
}

} // namespace bf
