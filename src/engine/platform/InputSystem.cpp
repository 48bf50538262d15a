#include "engine/platform/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/SdlEvents.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>

namespace bf {

namespace {

int sListener = 0;
bool sEventsInitByUs = false;
bool sControllersInitByUs = false;

// Controllers open by their joystick instance id; they come and go at run time.
std::map<SDL_JoystickID, SDL_GameController*>& Controllers() {
    static std::map<SDL_JoystickID, SDL_GameController*> controllers;
    return controllers;
}

// SDL finger ids are large and arbitrary; the game sees small ones, the lowest free first.
std::map<SDL_FingerID, int>& Fingers() {
    static std::map<SDL_FingerID, int> fingers;
    return fingers;
}

int FingerFor(SDL_FingerID id, bool create) {
    auto& fingers = Fingers();
    if (auto it = fingers.find(id); it != fingers.end())
        return it->second;
    if (!create)
        return -1;
    auto taken = [&fingers](int n) {
        for (const auto& entry : fingers)
            if (entry.second == n)
                return true;
        // An ended touch stays visible for a frame under its id.
        for (int i = 0; i < Input::touchCount(); ++i)
            if (Input::GetTouch(i).fingerId == n)
                return true;
        return false;
    };
    int next = 0;
    while (taken(next))
        ++next;
    fingers[id] = next;
    return next;
}

// WASD by place on the keyboard, so that other layouts keep the same four keys.
Key KeyOfScancode(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_W:
        return Key::W;
    case SDL_SCANCODE_A:
        return Key::A;
    case SDL_SCANCODE_S:
        return Key::S;
    case SDL_SCANCODE_D:
        return Key::D;
    default:
        return Key::Unknown;
    }
}

Key KeyOf(const SDL_Keysym& keysym) {
    if (Key key = KeyOfScancode(keysym.scancode); key != Key::Unknown)
        return key;
    SDL_Keycode code = keysym.sym;
    switch (code) {
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_r:
        return Key::R;
    case SDLK_1:
    case SDLK_KP_1:
        return Key::Num1;
    case SDLK_2:
    case SDLK_KP_2:
        return Key::Num2;
    case SDLK_3:
    case SDLK_KP_3:
        return Key::Num3;
    case SDLK_4:
    case SDLK_KP_4:
        return Key::Num4;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    default:
        break;
    }
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    return Key::Unknown;
}

PadButton PadButtonOf(uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
    default:
        return PadButton::Unknown;
    }
}

// SDL's sticks read down as positive; ours read up.
ScriptedEvent AxisEvent(uint8_t axis, int16_t value) {
    float v = std::max(-1.0f, static_cast<float>(value) / 32767.0f);
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return ScriptedEvent::Axis(PadAxis::LeftX, v);
    case SDL_CONTROLLER_AXIS_LEFTY:
        return ScriptedEvent::Axis(PadAxis::LeftY, -v);
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return ScriptedEvent::Axis(PadAxis::RightX, v);
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return ScriptedEvent::Axis(PadAxis::RightY, -v);
    default:
        return ScriptedEvent::Axis(PadAxis::Unknown, 0.0f);
    }
}

void OpenController(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Warningf("game controller {} could not be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (!Controllers().emplace(id, controller).second) {
        SDL_GameControllerClose(controller); // opened twice: SDL counts references
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    Log::Infof("game controller connected: {}", name != nullptr ? name : "unnamed");
}

// A controller pulled out mid-press must not leave its buttons held or its stick aiming.
void ReleaseController() {
    for (int b = 0; b < static_cast<int>(PadButton::Unknown); ++b)
        if (Input::GetPadButton(static_cast<PadButton>(b)))
            InputFeed::Apply(ScriptedEvent::Pad(static_cast<PadButton>(b), false));
    for (int a = 0; a < static_cast<int>(PadAxis::Unknown); ++a)
        if (Input::GetPadAxis(static_cast<PadAxis>(a)) != 0.0f)
            InputFeed::Apply(ScriptedEvent::Axis(static_cast<PadAxis>(a), 0.0f));
}

void CloseController(SDL_JoystickID id) {
    auto& controllers = Controllers();
    if (auto it = controllers.find(id); it != controllers.end()) {
        SDL_GameControllerClose(it->second);
        controllers.erase(it);
        Log::Info("game controller disconnected");
    }
    if (controllers.empty())
        ReleaseController();
}

void CloseAllControllers() {
    for (auto& [id, controller] : Controllers())
        SDL_GameControllerClose(controller);
    Controllers().clear();
}

int ButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return sdlButton - 1; // X1, X2 -> 3, 4
    }
}

// Window points to bottom-left drawable pixels: high-DPI windows have more pixels than points.
glm::vec2 MousePixels(uint32_t windowId, int x, int y) {
    glm::vec2 scale(1.0f);
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        if (w > 0 && h > 0 && pw > 0 && ph > 0)
            scale = glm::vec2(static_cast<float>(pw) / static_cast<float>(w), static_cast<float>(ph) / static_cast<float>(h));
    }
    float height = static_cast<float>(Input::screenSize().y);
    return {static_cast<float>(x) * scale.x, height - static_cast<float>(y) * scale.y};
}

glm::vec2 FingerPixels(float x, float y) {
    glm::vec2 screen(Input::screenSize());
    return {x * screen.x, (1.0f - y) * screen.y};
}

// Button 0 is the game's pointer and goes through the feed (and the recorder); the others only
// fill the state.
void HandleMouseButton(const SDL_MouseButtonEvent& e, bool down) {
    int button = ButtonOf(e.button);
    glm::vec2 at = MousePixels(e.windowID, e.x, e.y);
    if (button == 0)
        InputFeed::Apply(down ? ScriptedEvent::Down(at) : ScriptedEvent::Up(at));
    else if (down)
        Input::PressMouse(button, at);
    else
        Input::ReleaseMouse(button, at);
}

void HandleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& t = event.tfinger;
    glm::vec2 at = FingerPixels(t.x, t.y);
    using Type = ScriptedEvent::Type;
    if (event.type == SDL_FINGERDOWN) {
        // Touches SDL makes up from the mouse would fire every press twice.
        if (t.touchId != SDL_MOUSE_TOUCHID)
            InputFeed::Apply(ScriptedEvent::Finger(Type::FingerDown, FingerFor(t.fingerId, true), at));
        return;
    }
    int finger = FingerFor(t.fingerId, false);
    if (finger < 0)
        return;
    if (event.type == SDL_FINGERMOTION) {
        InputFeed::Apply(ScriptedEvent::Finger(Type::FingerMove, finger, at));
    } else {
        InputFeed::Apply(ScriptedEvent::Finger(Type::FingerUp, finger, at));
        Fingers().erase(t.fingerId);
    }
}

} // namespace

InputSystem& InputSystem::Install(Engine& engine, const Options& options) {
    return engine.AddSubsystem(std::make_unique<InputSystem>(options));
}

InputSystem::InputSystem(const Options& options) : mOptions(options) {
    // The window may have set the screen size already.
    glm::ivec2 screen = Input::screenSize();
    Input::Reset();
    Input::SetScreenSize(screen);
    ScriptedInput::Clear();
    InputActions::Reset();
    ScriptedInput::SetPointer(options.scriptPointer);
    if (!options.script.empty()) {
        ScriptedInput::Load(options.script);
        Log::Infof("input script '{}': {} events up to frame {}", options.script.string(), ScriptedInput::pendingCount(),
                   ScriptedInput::lastFrame());
    }
    if (options.sdl) {
        if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
            if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0)
                sEventsInitByUs = true;
            else
                Log::Warningf("SDL events unavailable: {}", SDL_GetError());
        }
        // Controllers plugged in before start arrive as "added" events too.
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
                sControllersInitByUs = true;
            else
                Log::Warningf("game controllers unavailable: {}", SDL_GetError());
        }
        Fingers().clear();
        sListener = SdlEvents::AddListener([](const SDL_Event& e) { HandleSdlEvent(e); });
    }
}

InputSystem::~InputSystem() {
    if (sListener != 0) {
        SdlEvents::RemoveListener(sListener);
        sListener = 0;
    }
    CloseAllControllers();
    if (sControllersInitByUs) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        sControllersInitByUs = false;
    }
    if (sEventsInitByUs) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        sEventsInitByUs = false;
    }
    ScriptedInput::Clear();
    InputActions::Reset();
    Input::Reset();
}

void InputSystem::BeginFrame() {
    Input::BeginFrame();
    if (mOptions.sdl)
        SdlEvents::Pump();
    ScriptedInput::Feed(Engine::Current().frameCount());
    InputActions::Update(Engine::Current().deltaTime());
}

void InputSystem::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        HandleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEMOTION:
        InputFeed::Apply(ScriptedEvent::Move(MousePixels(event.motion.windowID, event.motion.x, event.motion.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        HandleFinger(event);
        break;
    case SDL_KEYDOWN:
        if (event.key.repeat == 0)
            if (Key key = KeyOf(event.key.keysym); key != Key::Unknown)
                InputFeed::Apply(ScriptedEvent::KeyPress(key));
        break;
    case SDL_KEYUP:
        if (Key key = KeyOf(event.key.keysym); key != Key::Unknown)
            InputFeed::Apply(ScriptedEvent::KeyRelease(key));
        break;
    case SDL_CONTROLLERDEVICEADDED:
        OpenController(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        CloseController(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (PadButton button = PadButtonOf(event.cbutton.button); button != PadButton::Unknown)
            InputFeed::Apply(ScriptedEvent::Pad(button, event.type == SDL_CONTROLLERBUTTONDOWN));
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (ScriptedEvent axis = AxisEvent(event.caxis.axis, event.caxis.value); axis.axis != PadAxis::Unknown)
            InputFeed::Apply(axis);
        break;
    default:
        break;
    }
}

} // namespace bf
