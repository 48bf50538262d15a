#pragma once

#include <glm/glm.hpp>

#include <stdexcept>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace bf {

/// Raised when no window can be opened (no display and not offscreen).
class DisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The game's SDL window with its OpenGL ES 3.0 context. It listens to `SdlEvents` for
/// resizes, the close button and F11 (fullscreen); whoever pumps the events drives it.
class Window {
public:
    struct Options {
        int width = 540;              ///< window width in screen points (portrait by default)
        int height = 960;             ///< window height in screen points
        bool offscreen = false;       ///< render through SDL's offscreen driver (EGL), no display needed
        bool resizable = true;
        bool vsync = true;
        std::string title = "Breakfort";
    };

    /// Opens the window and makes its GL context current; throws `DisplayError` with a hint
    /// to use --headless or --offscreen when there is no display.
    explicit Window(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The open window, or null.
    static Window* Current();

    /// Reacts to window events: resize, close, F11.
    void HandleEvent(const SDL_Event& event);
    void SwapBuffers();

    /// Window size in screen points.
    glm::ivec2 size() const;
    /// Framebuffer size in pixels (larger than `size` on high-DPI screens).
    glm::ivec2 drawableSize() const;
    /// Drawable pixels per screen point (1 unless high-DPI).
    float pixelScale() const;

    bool fullscreen() const { return mFullscreen; }
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!mFullscreen); }
    bool offscreen() const { return mOffscreen; }
    /// True once the close button was pressed (the engine is told to quit as well).
    bool closeRequested() const { return mCloseRequested; }

private:
    void PublishSize();

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    int mListenerId = 0;
    bool mFullscreen = false;
    bool mOffscreen = false;
    bool mCloseRequested = false;
};

} // namespace bf
