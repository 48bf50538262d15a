#pragma once

#include <glm/glm.hpp>

#include <functional>

namespace bf {

/// The player's actions, whatever the device: keys (arrows or WASD aim, Space holds and fires,
/// 1-4 pick the ammunition, R restarts, Escape goes back) and a game controller (left stick
/// aims, A holds and fires, the shoulder buttons cycle the ammunition, B goes back). Mouse and
/// touch need no translation: they already are the pointer the game reads.
///
/// Aiming and firing go through that same pointer: while fire is held, mouse button 0 is held
/// at the aim point, so the game's own press, drag and release code aims, previews and fires.
/// That press is a shot, never a tap: the interface under the aim point does not take it.
/// The controller's B is the back key (Escape), as the Android back key is.
class InputActions {
public:
    /// Screen heights a second the aim point moves at full key or stick.
    static constexpr float cAimSpeed = 0.75f;
    /// Stick deflection below this reads as rest.
    static constexpr float cStickDeadZone = 0.2f;

    /// Reads this frame's keys and controller, once every source has written `Input`: moves the
    /// aim point (clamped to the screen) and drives the pointer with it.
    static void Update(float deltaSeconds);
    /// Where keys and stick aim, in pixels from the bottom left; follows the mouse when it moves.
    static glm::vec2 aimPoint();
    /// Keys or stick have moved the aim point since the mouse last moved by itself.
    static bool aimSteered();
    /// Fire (Space or A) is held.
    static bool fireHeld();
    /// This frame's mouse button 0 is fire's (held by it, or let go by it this frame), so the
    /// interface ignores it.
    static bool pointerIsFire();
    /// Asked as fire would start a press: false keeps it from pressing (the game's screens
    /// over the battle take no shots). Null lets every press through; `Reset` keeps it.
    static void SetFireGate(std::function<bool()> mayFire);
    /// 1 to 4 when that ammunition was picked this frame (the digit keys), else 0.
    static int ammoPicked();
    /// -1 or +1 when the ammunition was cycled back or on this frame (shoulder buttons), else 0.
    static int ammoStep();
    /// Restart (R) went down this frame.
    static bool restartPressed();
    /// Back (Escape, the Android back key, controller B) went down this frame.
    static bool backPressed();
    /// Forgets the aim point and what is held (tests, a new input system).
    static void Reset();
};

} // namespace bf
