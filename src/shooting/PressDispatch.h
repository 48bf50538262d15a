#pragma once

#include <glm/glm.hpp>

#include <functional>

namespace bf {

/// The handlers of a battle press reader, at screen positions in pixels (depth 0 for a touch).
struct PressHandlers {
    std::function<void(glm::vec3)> down; ///< a press
    std::function<void(glm::vec3)> move; ///< a drag step
    std::function<void(glm::vec3)> up;   ///< a release
};

/// Whether a lifted finger releases when this frame's press landed on the interface.
enum class TouchRelease {
    UnlessOverInterface, ///< the shot controller: nothing fires from a press on a button
    Always,              ///< the aim rig: its icon never stays up after the finger is gone
};

/// Reads this frame's mouse button 0 and first touch and calls press, then release, then drag.
/// A press that lands on the interface is not dispatched, and neither are release or drag in
/// that frame (but see `TouchRelease`). Release and drag need `following`, read after the
/// press, so a press dispatched this frame counts.
void DispatchPress(const PressHandlers& handlers, const bool& following, TouchRelease touchRelease);

} // namespace bf
