#pragma once

#include "engine/core/Subsystem.h"
#include "engine/input/ScriptedInput.h"

#include <filesystem>

union SDL_Event;

namespace bf {

class Engine;

/// The engine subsystem that fills `Input` at the start of every frame: it resets the frame's
/// state, pumps SDL's events (mouse, fingers, keys, game controllers, which may come and go),
/// feeds the scripted source and then the actions that keys and controllers drive (`InputActions`).
/// Install it before every other subsystem so its hook runs first. It is the one that pumps SDL's
/// events (`SdlEvents::Pump`), so with `sdl` off nothing reads SDL's queue.
class InputSystem : public Subsystem {
public:
    struct Options {
        bool sdl = true;                   ///< read SDL events (off for headless runs)
        std::filesystem::path script;      ///< scripted input file (`--input FILE`); empty: none
        ScriptedInput::Pointer scriptPointer = ScriptedInput::Pointer::Mouse;
    };

    /// Creates the subsystem, loads the script (throws `InputScriptError` on a bad file) and plugs it in.
    static InputSystem& Install(Engine& engine, const Options& options);
    static InputSystem& Install(Engine& engine) { return Install(engine, Options{}); }

    /// Prefer `Install`; this resets `Input` and the scripted source (the screen size stays).
    explicit InputSystem(const Options& options);
    ~InputSystem() override;

    /// Resets the frame's input, pumps SDL's events (when `sdl`) and feeds the script's events of this frame.
    void BeginFrame() override;

    /// Turns one SDL event into `Input` calls (mouse y flipped to bottom left, fingers to pixels).
    static void HandleSdlEvent(const SDL_Event& event);

private:
    Options mOptions;
};

} // namespace bf
