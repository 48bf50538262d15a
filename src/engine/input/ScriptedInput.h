#pragma once

#include "engine/input/Input.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

/// Raised when a script of input events cannot be read; the message names the file and line.
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One recorded or generated input event. Positions are screen pixels, origin bottom left.
/// Down, Move and Up are the pointer (see `ScriptedInput::Pointer`); Finger* name a finger.
struct ScriptedEvent {
    enum class Type { Down, Move, Up, Key, KeyDown, KeyUp, FingerDown, FingerMove, FingerUp, PadDown, PadUp, PadAxis };
    Type type = Type::Down;
    glm::vec2 position{0.0f};
    Key key = Key::Unknown;
    int finger = 0;
    PadButton button = PadButton::Unknown;
    PadAxis axis = PadAxis::Unknown;
    float value = 0.0f; ///< axis value, -1 to 1

    static ScriptedEvent Down(glm::vec2 position) { return {Type::Down, position}; }
    static ScriptedEvent Move(glm::vec2 position) { return {Type::Move, position}; }
    static ScriptedEvent Up(glm::vec2 position) { return {Type::Up, position}; }
    /// A key that goes down in its frame and up at the start of the next.
    static ScriptedEvent KeyTap(Key key) { return {Type::Key, glm::vec2(0.0f), key}; }
    /// A key that goes down (or up) and stays so.
    static ScriptedEvent KeyPress(Key key) { return {Type::KeyDown, glm::vec2(0.0f), key}; }
    static ScriptedEvent KeyRelease(Key key) { return {Type::KeyUp, glm::vec2(0.0f), key}; }
    static ScriptedEvent Finger(Type type, int finger, glm::vec2 position) { return {type, position, Key::Unknown, finger}; }
    static ScriptedEvent Pad(PadButton button, bool down) {
        return {down ? Type::PadDown : Type::PadUp, glm::vec2(0.0f), Key::Unknown, 0, button};
    }
    static ScriptedEvent Axis(PadAxis axis, float value) {
        return {Type::PadAxis, glm::vec2(0.0f), Key::Unknown, 0, PadButton::Unknown, axis, value};
    }
};

/// A scripted input source: events due at given frames, fed into `Input` by the input system
/// right after the frame's input state is reset, so they drive the same queries as real input.
///
/// Script files hold one event a line; FRAME counts from 1 (the first frame), X and Y are pixels
/// from the bottom left; blank lines and lines starting with '#' are ignored. Events of one
/// frame apply in file order.
///   FRAME down|move|up X Y          the pointer
///   FRAME key NAME                  a tap: down in its frame, up at the start of the next
///   FRAME keydown|keyup NAME        a key held from one event to the other (Space, Left, W, 1 ...)
///   FRAME finger ID down|move|up X Y  one finger of a touch screen
///   FRAME pad BUTTON down|up        a controller button (A, B, X, Y, Back, Start, LeftShoulder ...)
///   FRAME axis AXIS VALUE           a controller axis, -1 to 1, sticks +y up (LeftX, LeftY ...)
///
/// Pointer events drive the primary mouse button by default. The game reads the mouse and the
/// first touch alike, so feeding both would fire every press twice; `Pointer::Touch` feeds
/// finger 0 instead (began, moved, ended), as a phone would.
class ScriptedInput {
public:
    enum class Pointer { Mouse, Touch };
    /// Largest script file read; an hour's record is a few megabytes.
    static constexpr size_t cMaxFileSize = size_t{64} << 20;

    /// Reads a script file and adds its events; throws `InputScriptError` (nothing is added
    /// then), also for a file larger than `cMaxFileSize` or no regular file.
    static void Load(const std::filesystem::path& file);
    /// Parses script text; `source` names it in error messages ("file:line: ...").
    static void LoadText(std::string_view text, const std::string& source = "input script");
    /// Adds an event due at `frame` (1 = first frame). A frame already past is fed at the next input step.
    static void Add(int frame, const ScriptedEvent& event);
    /// Queues an event for the next input step (this frame's, when that has not run yet).
    static void Queue(const ScriptedEvent& event);
    /// What pointer events drive: the mouse (default) or finger 0.
    static void SetPointer(Pointer pointer);
    static Pointer pointer();
    /// Events not fed yet.
    static size_t pendingCount();
    /// The last frame that holds an event (0 when none).
    static int lastFrame();
    /// Forgets every pending event and restores the mouse pointer.
    static void Clear();

    /// Feeds the events due at or before `frame` into `Input`; called by the input system.
    static void Feed(int frame);
    /// The script line of an event ("12 keydown Space"); positions keep every bit of the float.
    static std::string FormatLine(int frame, const ScriptedEvent& event);
};

} // namespace bf
