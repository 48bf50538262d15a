#include "engine/platform/InputSystem.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlEvents.h"

#include <SDL2/SDL.h>

#include <map>

namespace bf {

namespace {

int sListener = 0;
bool sEventsInitByUs = false;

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

Key KeyOf(SDL_Keycode code) {
    switch (code) {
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
        Fingers().clear();
        sListener = SdlEvents::AddListener([](const SDL_Event& e) { HandleSdlEvent(e); });
    }
}

InputSystem::~InputSystem() {
    if (sListener != 0) {
        SdlEvents::RemoveListener(sListener);
        sListener = 0;
    }
    if (sEventsInitByUs) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        sEventsInitByUs = false;
    }
    ScriptedInput::Clear();
    Input::Reset();
}

void InputSystem::BeginFrame() {
    Input::BeginFrame();
    if (mOptions.sdl)
        SdlEvents::Pump();
    ScriptedInput::Feed(Engine::Current().frameCount());
}

void InputSystem::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        Input::PressMouse(ButtonOf(event.button.button), MousePixels(event.button.windowID, event.button.x, event.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        Input::ReleaseMouse(ButtonOf(event.button.button), MousePixels(event.button.windowID, event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION:
        Input::MoveMouse(MousePixels(event.motion.windowID, event.motion.x, event.motion.y));
        break;
    case SDL_FINGERDOWN:
        // Touches SDL makes up from the mouse would fire every press twice.
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID)
            Input::TouchDown(FingerFor(event.tfinger.fingerId, true), FingerPixels(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        if (int finger = FingerFor(event.tfinger.fingerId, false); finger >= 0)
            Input::TouchMove(finger, FingerPixels(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (int finger = FingerFor(event.tfinger.fingerId, false); finger >= 0) {
            Input::TouchUp(finger, FingerPixels(event.tfinger.x, event.tfinger.y));
            Fingers().erase(event.tfinger.fingerId);
        }
        break;
    case SDL_KEYDOWN:
        if (event.key.repeat == 0)
            if (Key key = KeyOf(event.key.keysym.sym); key != Key::Unknown)
                Input::PressKey(key);
        break;
    case SDL_KEYUP:
        if (Key key = KeyOf(event.key.keysym.sym); key != Key::Unknown)
            Input::ReleaseKey(key);
        break;
    default:
        break;
    }
}

} // namespace bf
