#include "engine/input/InputActions.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <utility>

namespace bf {

namespace {

struct ActionState {
    bool placed = false; // the aim point starts at the screen's centre on first use
    glm::vec2 aim{0.0f};
    glm::vec2 lastPointer{0.0f};
    bool driving = false; // mouse button 0 is held by fire, not by the mouse
    bool firePointer = false; // this frame's button 0 is fire's: held by it, or let go by it
    bool steered = false; // keys or stick moved the aim since the mouse last moved by itself
    bool backHeld = false;
};

ActionState& S() {
    static ActionState state;
    return state;
}

// Outlives `Reset`: it belongs to the game that set it, not to one input system.
std::function<bool()>& FireGate() {
    static std::function<bool()> gate;
    return gate;
}

float Axis(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

glm::vec2 KeyDirection() {
    glm::vec2 d(Axis(Input::GetKey(Key::Left) || Input::GetKey(Key::A), Input::GetKey(Key::Right) || Input::GetKey(Key::D)),
                Axis(Input::GetKey(Key::Down) || Input::GetKey(Key::S), Input::GetKey(Key::Up) || Input::GetKey(Key::W)));
    float length = glm::length(d);
    return length > 1.0f ? d / length : d;
}

// A radial dead zone, rescaled so that aiming starts gently just outside it.
glm::vec2 StickDirection() {
    glm::vec2 stick(Input::GetPadAxis(PadAxis::LeftX), Input::GetPadAxis(PadAxis::LeftY));
    float length = glm::length(stick);
    if (length <= InputActions::cStickDeadZone)
        return glm::vec2(0.0f);
    float scaled = std::min(1.0f, (length - InputActions::cStickDeadZone) / (1.0f - InputActions::cStickDeadZone));
    return stick / length * scaled;
}

bool FireKeysHeld() { return Input::GetKey(Key::Space) || Input::GetPadButton(PadButton::A); }

void FollowPointer(ActionState& s) {
    glm::vec2 pointer(Input::mousePosition());
    glm::vec2 screen(Input::screenSize());
    if (!s.placed) {
        s.placed = true;
        s.aim = screen * 0.5f;
        s.lastPointer = pointer;
    }
    // The mouse moved by itself: keys and stick carry on from where it is.
    if (!s.driving && pointer != s.lastPointer) {
        s.aim = pointer;
        s.steered = false;
    }
    s.lastPointer = pointer;
}

bool MoveAim(ActionState& s, float deltaSeconds) {
    glm::vec2 direction = KeyDirection() + StickDirection();
    float length = glm::length(direction);
    if (length <= 0.0f)
        return false;
    if (length > 1.0f)
        direction /= length;
    glm::vec2 screen(Input::screenSize());
    glm::vec2 moved = glm::clamp(s.aim + direction * InputActions::cAimSpeed * screen.y * deltaSeconds, glm::vec2(0.0f), screen);
    if (moved == s.aim)
        return false;
    s.aim = moved;
    s.steered = true;
    return true;
}

void DriveFire(ActionState& s, bool moved) {
    bool held = FireKeysHeld();
    s.firePointer = s.driving;
    // The gate is asked only as a press would start, so it costs nothing frame by frame.
    if (held && !s.driving && !Input::GetMouseButton(0) && (!FireGate() || FireGate()())) {
        s.driving = true;
        s.firePointer = true;
        Input::PressMouse(0, s.aim);
    } else if (moved) {
        Input::MoveMouse(s.aim);
    }
    if (!held && s.driving) {
        s.driving = false;
        Input::ReleaseMouse(0, s.aim);
    }
    s.lastPointer = glm::vec2(Input::mousePosition());
}

void DriveBack(ActionState& s) {
    if (Input::GetPadButtonDown(PadButton::B) && !s.backHeld) {
        s.backHeld = true;
        Input::PressKey(Key::Escape);
    }
    if (!Input::GetPadButton(PadButton::B) && s.backHeld) {
        s.backHeld = false;
        Input::ReleaseKey(Key::Escape);
    }
}

} // namespace

void InputActions::Update(float deltaSeconds) {
    ActionState& s = S();
    FollowPointer(s);
    bool moved = MoveAim(s, deltaSeconds);
    DriveFire(s, moved);
    DriveBack(s);
}

glm::vec2 InputActions::aimPoint() { return S().aim; }
bool InputActions::aimSteered() { return S().steered; }
bool InputActions::fireHeld() { return S().driving; }
bool InputActions::pointerIsFire() { return S().firePointer; }
void InputActions::SetFireGate(std::function<bool()> mayFire) { FireGate() = std::move(mayFire); }

int InputActions::ammoPicked() {
    const Key keys[4] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4};
    for (int i = 0; i < 4; ++i)
        if (Input::GetKeyDown(keys[i]))
            return i + 1;
    return 0;
}

int InputActions::ammoStep() {
    return (Input::GetPadButtonDown(PadButton::RightShoulder) ? 1 : 0) - (Input::GetPadButtonDown(PadButton::LeftShoulder) ? 1 : 0);
}

bool InputActions::restartPressed() { return Input::GetKeyDown(Key::R); }
bool InputActions::backPressed() { return Input::GetKeyDown(Key::Escape); }
void InputActions::Reset() { S() = ActionState{}; }

} // namespace bf
