#pragma once

#include "engine/core/Behaviour.h"
#include "shooting/TouchState.h"

#include <glm/glm.hpp>

namespace bf {

/// Classifies the current press and hands out the aim point; used through its statics only.
class TouchControl : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The last aim point handed out, in screen pixels; z stays 0.
    static glm::vec3 touchPos;

    /// The state of the press this frame: the mouse on desktop, the first touch on a phone.
    static TouchState GetTouchState();
    /// The aim point: the screen position of the rig's aim icon (depth 0).
    static glm::vec3 GetTouchPosition();

    /// True where the mouse is the pointer (desktop); false on touch platforms.
    static bool UsesMouse();
    /// True when this frame's press (mouse button 0 down, or the first touch beginning) lands
    /// on a UI element: such a press is not an aim. False without a UI event system.
    static bool PressIsOverInterface();
};

} // namespace bf
