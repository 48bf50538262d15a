#pragma once

#include "engine/core/Behaviour.h"

#include <string>

namespace bf::app {

/// The desktop's buttons for what a phone player taps: the ammunition picks and cycling and
/// the restart press the same on-screen buttons a tap would, so each goes through the game's
/// own click code. Aiming, firing and going back need nothing here: `InputActions` turns them
/// into the pointer and the back key the game already reads.
class DesktopControls : public Behaviour {
public:
    /// Puts the controls into the running game (kept across scene loads).
    static DesktopControls& Create();

    void Update() override;
    void OnDestroy() override;

    /// Clicks the button at `path` when it is shown and interactable; true when it did.
    static bool Press(const std::string& path);

private:
    void PickAmmunition(int kind);
    void CycleAmmunition(int step);
    void Restart();
};

} // namespace bf::app
