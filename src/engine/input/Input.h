#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace bf {

/// Phase of a touch, numbered as touch phases usually are (began 0 … cancelled 4).
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

/// One finger on the screen, in pixels with the origin at the bottom left.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

/// Keys the game reads. Escape is also the Android back key; Num1 to Num4 are the digit keys.
enum class Key {
    Escape, Space, Return, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Up, Down, Left, Right, W, A, S, D, R, Num1, Num2, Num3, Num4,
    Unknown
};

/// Game-controller buttons, named by their place on an Xbox-style pad (A bottom, B right).
enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, Unknown };

/// Game-controller axes. Sticks read -1 to 1 with +y up; all controllers share one state.
enum class PadAxis { LeftX, LeftY, RightX, RightY, Unknown };

/// This frame's input state, filled by the input system at the start of each frame from SDL
/// events or from a scripted source. Positions are screen pixels, origin bottom left.
class Input {
public:
    /// Mouse button (0 = primary) went down / is held / went up this frame.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    /// Pointer position (x, y, 0).
    static glm::vec3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    /// Key went down this frame.
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    /// Key went up this frame.
    static bool GetKeyUp(Key key);
    /// Controller button went down / is held / went up this frame (any controller).
    static bool GetPadButtonDown(PadButton button);
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonUp(PadButton button);
    /// Controller axis, -1 to 1 (sticks +y up).
    static float GetPadAxis(PadAxis axis);
    /// Key went down this frame and no one has taken it yet; takes it, so that `GetKeyDown`
    /// reads false for the rest of the frame (a screen that closes on the back key keeps it
    /// from minimising the game too).
    static bool TakeKeyDown(Key key);
    /// Screen size in pixels that positions refer to.
    static glm::ivec2 screenSize();

    // ---- written by input sources (SDL adapter, scripted input, tests) ----

    /// Starts a new frame: "down" and "up" flags of the last frame are cleared, ended touches removed.
    static void BeginFrame();
    static void SetScreenSize(glm::ivec2 size);
    static void PressMouse(int button, glm::vec2 position);
    static void MoveMouse(glm::vec2 position);
    static void ReleaseMouse(int button, glm::vec2 position);
    static void PressKey(Key key);
    static void ReleaseKey(Key key);
    static void PressPadButton(PadButton button);
    static void ReleasePadButton(PadButton button);
    /// Sets an axis, clamped to -1..1.
    static void SetPadAxis(PadAxis axis, float value);
    /// Touch events; positions are bottom-left pixels.
    static void TouchDown(int fingerId, glm::vec2 position);
    static void TouchMove(int fingerId, glm::vec2 position);
    static void TouchUp(int fingerId, glm::vec2 position);
    /// Clears everything (tests).
    static void Reset();
    /// Key from a name such as "Escape", "F12", "Left", "W", "1" (any case); Unknown when not known.
    static Key KeyFromName(const std::string& name);
    /// The name `KeyFromName` reads back ("Unknown" for Unknown).
    static std::string KeyName(Key key);
    /// Controller button from a name such as "A", "LeftShoulder" (any case); Unknown when not known.
    static PadButton PadButtonFromName(const std::string& name);
    static std::string PadButtonName(PadButton button);
    /// Controller axis from a name such as "LeftX" (any case); Unknown when not known.
    static PadAxis PadAxisFromName(const std::string& name);
    static std::string PadAxisName(PadAxis axis);
};

} // namespace bf
