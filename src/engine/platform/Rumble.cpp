#include "engine/platform/Rumble.h"

#include "engine/core/Log.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <vector>

namespace bf {
namespace {

std::function<void(const RumblePulse&)>& Sink() {
    static std::function<void(const RumblePulse&)> sink;
    return sink;
}

int& Played() {
    static int played = 0;
    return played;
}

Uint16 Strength(float value) { return static_cast<Uint16>(std::clamp(value, 0.0f, 1.0f) * 65535.0f); }

// Controllers are opened on the first pulse: most runs never vibrate, and opening the
// subsystem early would cost every start-up.
bool EnsureControllers() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warningf("rumble: no game controller support ({})", SDL_GetError());
        return false;
    }
    return true;
}

void RumbleControllers(const RumblePulse& pulse) {
    static std::vector<SDL_GameController*> open;
    if (!EnsureControllers())
        return;
    open.erase(std::remove_if(open.begin(), open.end(),
                              [](SDL_GameController* c) {
                                  if (SDL_GameControllerGetAttached(c))
                                      return false;
                                  SDL_GameControllerClose(c);
                                  return true;
                              }),
               open.end());
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i))
            continue;
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        bool known = std::any_of(open.begin(), open.end(), [id](SDL_GameController* c) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
        });
        if (!known)
            if (SDL_GameController* c = SDL_GameControllerOpen(i))
                open.push_back(c);
    }
    for (SDL_GameController* c : open)
        SDL_GameControllerRumble(c, Strength(pulse.lowFrequency), Strength(pulse.highFrequency), pulse.durationMs);
}

#ifdef __ANDROID__
void RumbleDevice(const RumblePulse& pulse) {
    static SDL_Haptic* haptic = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
            haptic = SDL_HapticOpen(0);
            if (haptic != nullptr && SDL_HapticRumbleInit(haptic) != 0) {
                SDL_HapticClose(haptic);
                haptic = nullptr;
            }
        }
    }
    if (haptic != nullptr)
        SDL_HapticRumblePlay(haptic, std::max(pulse.lowFrequency, pulse.highFrequency), pulse.durationMs);
}
#endif

#ifdef __EMSCRIPTEN__
// A phone's browser vibrates through the page (navigator.vibrate), with no strength to set:
// the pulse's length tells the light, medium, heavy and warning effects apart. Browsers
// without a vibrator ignore it; a new pulse replaces one still running, as on the devices.
// Before the player's first tap the browser refuses it (with a console warning each time),
// so it is not asked then.
EM_JS(void, BreakfortVibrate, (unsigned milliseconds), {
    if (!navigator.vibrate || (navigator.userActivation && !navigator.userActivation.hasBeenActive))
        return;
    navigator.vibrate(milliseconds);
});

void VibratePage(const RumblePulse& pulse) {
    if (pulse.durationMs == 0 || std::max(pulse.lowFrequency, pulse.highFrequency) <= 0.0f)
        return;
    BreakfortVibrate(pulse.durationMs);
}
#endif

} // namespace

void Rumble::Play(const RumblePulse& pulse) {
    ++Played();
    if (Sink()) {
        Sink()(pulse);
        return;
    }
#ifdef __ANDROID__
    RumbleDevice(pulse);
#endif
#ifdef __EMSCRIPTEN__
    VibratePage(pulse);
#endif
    RumbleControllers(pulse);
}

void Rumble::SetSink(std::function<void(const RumblePulse&)> sink) { Sink() = std::move(sink); }

int Rumble::playedCount() { return Played(); }

} // namespace bf
