#include "engine/platform/Window.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlEvents.h"

#include <SDL2/SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace bf {

namespace {
Window* sCurrent = nullptr;
}

#ifdef __EMSCRIPTEN__
// The page calls this when the phone's back gesture pops its history entry (web/shell.html):
// the game sees the back key, as on Android.
extern "C" EMSCRIPTEN_KEEPALIVE void BreakfortBackKey() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_AC_BACK;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    SDL_PushEvent(&event);
}
#endif

Window::Window(const Options& options) : mOffscreen(options.offscreen) {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps a few allocations for the life of the process; they are not ours.
    __lsan::ScopedDisabler driverAllocations;
#endif
    if (options.offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw DisplayError(std::string("No display is available (") + SDL_GetError() +
                           "). Run with --headless (no graphics) or --offscreen (render without a display).");
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    int width = options.width, height = options.height;
#ifdef __EMSCRIPTEN__
    // In the browser the window is the canvas the page lays out (inside the screen's safe
    // area): its size in CSS pixels (SDL multiplies by the device's pixel ratio for the canvas
    // and follows later resizes).
    width = EM_ASM_INT({ return Module.canvas.clientWidth || window.innerWidth; });
    height = EM_ASM_INT({ return Module.canvas.clientHeight || window.innerHeight; });
#endif
    mWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
    if (mWindow == nullptr) {
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayError("Cannot open a window (" + error +
                           "). Run with --headless (no graphics) or --offscreen (render without a display).");
    }
    mContext = SDL_GL_CreateContext(mWindow);
    if (mContext == nullptr) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayError("Cannot create an OpenGL ES 3.0 context (" + error +
                           "). Run with --headless (no graphics) or --offscreen (render without a display).");
    }
    SDL_GL_MakeCurrent(mWindow, static_cast<SDL_GLContext>(mContext));
#ifndef __EMSCRIPTEN__ // the browser paces frames itself (animation frames)
    if (!options.offscreen)
        SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
#endif
    mListenerId = SdlEvents::AddListener([this](const SDL_Event& e) { HandleEvent(e); });
    sCurrent = this;
    PublishSize();
    Log::Infof("Window {}x{} ({} driver)", options.width, options.height, SDL_GetCurrentVideoDriver());
}

Window::~Window() {
    SdlEvents::RemoveListener(mListenerId);
    if (sCurrent == this)
        sCurrent = nullptr;
    if (mContext != nullptr)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    if (mWindow != nullptr)
        SDL_DestroyWindow(mWindow);
    // The video subsystem stays up: unloading the GL driver at each window would make the
    // next window reload it, and leak checkers lose the driver's own allocations.
}

Window* Window::Current() { return sCurrent; }

void Window::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        mCloseRequested = true;
        if (Engine::Exists())
            Engine::Current().Quit();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
            PublishSize();
        else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            mCloseRequested = true;
            if (Engine::Exists())
                Engine::Current().Quit();
        }
        break;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0)
            ToggleFullscreen();
        break;
    default:
        break;
    }
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(mWindow); }

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(mWindow, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(mWindow, &w, &h);
    if (w <= 0 || h <= 0)
        return size();
    return {w, h};
}

float Window::pixelScale() const {
    glm::ivec2 points = size();
    return points.x > 0 ? static_cast<float>(drawableSize().x) / static_cast<float>(points.x) : 1.0f;
}

void Window::SetFullscreen(bool fullscreen) {
    if (mOffscreen || fullscreen == mFullscreen)
        return;
    if (SDL_SetWindowFullscreen(mWindow, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        mFullscreen = fullscreen;
    PublishSize();
}

void Window::PublishSize() {
    // Input positions, cameras and canvases all work in drawable pixels.
    Input::SetScreenSize(drawableSize());
}

} // namespace bf
