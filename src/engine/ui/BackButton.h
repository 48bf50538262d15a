#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace bf {

class Button;

/// Makes a screen leave on the back key (Escape, the Android back key, a controller's B): put
/// on the screen's root, it names the button that leaves it. When the back key goes down, the
/// shown screen drawn on top of all others that have one takes the key for the frame and its
/// button is clicked, so the key does exactly what a tap on that button does and nothing under
/// the screen sees it. While that button is hidden or disabled the key is still taken: the
/// screen cannot be left yet, and what lies under it must not react either.
class BackButton : public Component {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The button that leaves the screen.
    Ref<Button> button;

    /// When the back key went down this frame and a screen with a back button is shown, takes
    /// the key and clicks the topmost screen's button; true when a screen took the key.
    static bool HandleBackKey();
    /// The shown screen's back button drawn on top of the others, or null.
    static BackButton* Topmost();
};

} // namespace bf
