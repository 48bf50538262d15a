/*
 * Turns input events into state that can be polled during a frame. Press, move, release and touch
 * calls write into one shared State, and the getters read it. Held flags last until the release,
 * while down and up flags last until the next BeginFrame. BeginFrame therefore has to run before a
 * frame's events are fed in, or it would wipe them out unseen. Touches also move through their
 * phases there, and leave the list one frame after they ended.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

namespace bf {

namespace {

constexpr int cMouseButtons = 5;
// Unknown is counted too, so it has a slot of its own and can index the array like any other key;
// buttons and axes do the same.
constexpr int cKeyCount = static_cast<int>(Key::Unknown) + 1;
constexpr int cPadButtonCount = static_cast<int>(PadButton::Unknown) + 1;
constexpr int cPadAxisCount = static_cast<int>(PadAxis::Unknown) + 1;
const glm::ivec2 cDefaultScreen{540, 960};

// A press and a release within one frame leave both down and up set, with held false.
struct Button {
    bool held = false;
    bool down = false;
    bool up = false;
};

struct TouchSlot {
    Touch touch;
    glm::vec2 frameStart{0.0f}; // position at the start of the frame, for deltaPosition
    bool touchedThisFrame = false;
    bool endPending = false;    // lifted in the frame it began: ended shows next frame
};

struct State {
    std::array<Button, cMouseButtons> mouse{};
    std::array<Button, cKeyCount> keys{};
    std::array<Button, cPadButtonCount> pad{};
    std::array<float, cPadAxisCount> axes{};
    glm::vec2 mousePosition{0.0f};
    std::vector<TouchSlot> touches;
    glm::ivec2 screen = cDefaultScreen;
};

// Built on first use, so it does not depend on the initialization order of other static objects.
State& S() {
    static State state;
    return state;
}

// Null for a button outside 0 to 4; the getters then answer false and the events change only the
// pointer position.
Button* MouseButton(int button) {
    if (button < 0 || button >= cMouseButtons)
        return nullptr;
    return &S().mouse[static_cast<size_t>(button)];
}

Button& KeyState(Key key) { return S().keys[static_cast<size_t>(key)]; }

// The pointer goes into the touches vector, so it is good only until a touch is added or removed.
TouchSlot* FindTouch(int fingerId) {
    for (auto& slot : S().touches)
        if (slot.touch.fingerId == fingerId)
            return &slot;
    return nullptr;
}

std::string Lower(std::string text) {
    // Taken as unsigned char because std::tolower is undefined for negative values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An entry's place is its enum value, as the lookups cast straight between the two. Keep the order
// of this table and the two below in step with their enums.
const std::array<const char*, cKeyCount - 1> cKeyNames = {
    "Escape", "Space", "Return", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11",
    "F12",    "Up",    "Down",   "Left", "Right", "W", "A", "S", "D", "R", "1", "2", "3", "4"};
const std::array<const char*, cPadButtonCount - 1> cPadButtonNames = {"A",    "B",     "X",           "Y",
                                                                      "Back", "Start", "LeftShoulder", "RightShoulder"};
const std::array<const char*, cPadAxisCount - 1> cPadAxisNames = {"LeftX", "LeftY", "RightX", "RightY"};

Button& PadState(PadButton button) { return S().pad[static_cast<size_t>(button)]; }

// A repeated press while the button is held does not raise down again.
void Press(Button& b) {
    if (!b.held)
        b.down = true;
    b.held = true;
}

// Without a press before it, a release reports nothing, unlike ReleaseMouse.
void Release(Button& b) {
    if (b.held)
        b.up = true;
    b.held = false;
}

// Returns the place of the name, ignoring case, or -1 when it is not in the table.
template <size_t N>
int IndexOfName(const std::array<const char*, N>& names, const std::string& name) {
    std::string lower = Lower(name);
    for (size_t i = 0; i < names.size(); ++i)
        if (lower == Lower(names[i]))
            return static_cast<int>(i);
    return -1;
}

template <size_t N>
std::string NameAt(const std::array<const char*, N>& names, int index) {
    // Unknown itself lies one past the table's end, so it takes the fallback as well.
    return index >= 0 && index < static_cast<int>(N) ? names[static_cast<size_t>(index)] : "Unknown";
}

} // namespace

bool Input::GetMouseButtonDown(int button) {
    const Button* b = MouseButton(button);
    return b != nullptr && b->down;
}

bool Input::GetMouseButton(int button) {
    const Button* b = MouseButton(button);
    return b != nullptr && b->held;
}

bool Input::GetMouseButtonUp(int button) {
    const Button* b = MouseButton(button);
    return b != nullptr && b->up;
}

glm::vec3 Input::mousePosition() { return glm::vec3(S().mousePosition, 0.0f); }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

// Returns a copy. Indices can shift when ended touches are removed between frames, so follow a
// finger by its fingerId. A bad index throws.
Touch Input::GetTouch(int index) {
    auto& touches = S().touches;
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw std::out_of_range("touch index " + std::to_string(index) + " out of range (" + std::to_string(touches.size()) +
                                " touches)");
    return touches[static_cast<size_t>(index)].touch;
}

bool Input::GetKeyDown(Key key) { return KeyState(key).down; }
bool Input::GetKey(Key key) { return KeyState(key).held; }
bool Input::GetKeyUp(Key key) { return KeyState(key).up; }
bool Input::GetPadButtonDown(PadButton button) { return PadState(button).down; }
bool Input::GetPadButton(PadButton button) { return PadState(button).held; }
bool Input::GetPadButtonUp(PadButton button) { return PadState(button).up; }
float Input::GetPadAxis(PadAxis axis) { return S().axes[static_cast<size_t>(axis)]; }

// Uses up the press: later GetKeyDown calls in this frame see false, while GetKey still reports
// the key as held.
bool Input::TakeKeyDown(Key key) {
    Button& k = KeyState(key);
    bool down = k.down;
    k.down = false;
    return down;
}

glm::ivec2 Input::screenSize() { return S().screen; }

void Input::BeginFrame() {
    State& s = S();
    for (auto& b : s.mouse)
        b.down = b.up = false;
    for (auto& k : s.keys)
        k.down = k.up = false;
    for (auto& p : s.pad)
        p.down = p.up = false;
    auto& touches = s.touches;
    // Finished touches go before pending ends are turned into Ended, so that a short tap stays
    // visible. A tap within frame 1 shows Began there, Ended in frame 2, and is removed at the
    // start of frame 3. In the reverse order it would vanish without ever showing Ended.
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const TouchSlot& t) {
                                     return !t.endPending &&
                                            (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled);
                                 }),
                  touches.end());
    for (auto& t : touches) {
        if (t.endPending) {
            t.endPending = false;
            t.touch.phase = TouchPhase::Ended;
        } else {
            // Began and Moved fall back to Stationary until this frame's events say otherwise.
            t.touch.phase = TouchPhase::Stationary;
        }
        t.touch.deltaPosition = glm::vec2(0.0f);
        // Movement in the new frame is measured from here.
        t.frameStart = t.touch.position;
        t.touchedThisFrame = false;
    }
}

void Input::SetScreenSize(glm::ivec2 size) { S().screen = size; }

void Input::PressMouse(int button, glm::vec2 position) {
    S().mousePosition = position;
    if (Button* b = MouseButton(button)) {
        // Set without looking at held, so a second press with no release between them counts as a
        // new one.
        b->down = true;
        b->held = true;
    }
}

void Input::MoveMouse(glm::vec2 position) { S().mousePosition = position; }

void Input::ReleaseMouse(int button, glm::vec2 position) {
    S().mousePosition = position;
    if (Button* b = MouseButton(button)) {
        // A button released without a press we saw (focus change) still reports its release.
        b->up = true;
        b->held = false;
    }
}

void Input::PressKey(Key key) { Press(KeyState(key)); }
void Input::ReleaseKey(Key key) { Release(KeyState(key)); }
void Input::PressPadButton(PadButton button) { Press(PadState(button)); }
void Input::ReleasePadButton(PadButton button) { Release(PadState(button)); }

void Input::SetPadAxis(PadAxis axis, float value) {
    // Unknown is skipped, which keeps its slot at 0 for GetPadAxis. Other values are limited, so
    // 1.5 is stored as 1.
    if (axis != PadAxis::Unknown)
        S().axes[static_cast<size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

// A finger that is still listed, for instance because its touch ended in this frame, starts over
// in its old slot, so no id is listed twice.
void Input::TouchDown(int fingerId, glm::vec2 position) {
    TouchSlot* slot = FindTouch(fingerId);
    if (slot == nullptr) {
        S().touches.push_back({});
        slot = &S().touches.back();
    }
    slot->touch = Touch{fingerId, position, glm::vec2(0.0f), TouchPhase::Began};
    slot->frameStart = position;
    slot->touchedThisFrame = true;
    slot->endPending = false;
}

void Input::TouchMove(int fingerId, glm::vec2 position) {
    TouchSlot* slot = FindTouch(fingerId);
    if (slot == nullptr || slot->touch.phase == TouchPhase::Ended || slot->touch.phase == TouchPhase::Canceled)
        return;
    slot->touch.position = position;
    // Measured from the start of the frame, not from the last event: moves from 10 to 14 and then
    // 19 within a frame give 9, not 5.
    slot->touch.deltaPosition = position - slot->frameStart;
    // A touch that began this frame stays "began" until the next one.
    if (slot->touch.phase != TouchPhase::Began)
        slot->touch.phase = TouchPhase::Moved;
}

// Unknown fingers are ignored. The last position is stored even when the end itself is put off.
void Input::TouchUp(int fingerId, glm::vec2 position) {
    TouchSlot* slot = FindTouch(fingerId);
    if (slot == nullptr)
        return;
    slot->touch.position = position;
    slot->touch.deltaPosition = position - slot->frameStart;
    // A tap inside one frame must still be seen as a press: it ends in the next frame.
    if (slot->touch.phase == TouchPhase::Began && slot->touchedThisFrame)
        slot->endPending = true;
    else
        slot->touch.phase = TouchPhase::Ended;
}

// Puts everything back to its defaults, including the screen size, so a size set earlier must be
// set again.
void Input::Reset() { S() = State{}; }

// The table is tried first, then the aliases "back" and "enter", all without regard to case. A
// name that fits none gives Unknown.
Key Input::KeyFromName(const std::string& name) {
    if (int index = IndexOfName(cKeyNames, name); index >= 0)
        return static_cast<Key>(index);
    std::string lower = Lower(name);
    if (lower == "back")
        return Key::Escape;
    if (lower == "enter")
        return Key::Return;
    return Key::Unknown;
}

std::string Input::KeyName(Key key) { return NameAt(cKeyNames, static_cast<int>(key)); }

PadButton Input::PadButtonFromName(const std::string& name) {
    int index = IndexOfName(cPadButtonNames, name);
    return index >= 0 ? static_cast<PadButton>(index) : PadButton::Unknown;
}

std::string Input::PadButtonName(PadButton button) { return NameAt(cPadButtonNames, static_cast<int>(button)); }

PadAxis Input::PadAxisFromName(const std::string& name) {
    int index = IndexOfName(cPadAxisNames, name);
    return index >= 0 ? static_cast<PadAxis>(index) : PadAxis::Unknown;
}

std::string Input::PadAxisName(PadAxis axis) { return NameAt(cPadAxisNames, static_cast<int>(axis)); }

} // namespace bf
