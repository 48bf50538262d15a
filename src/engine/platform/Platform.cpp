#include "engine/platform/Platform.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace bf {
namespace {

std::function<bool(const std::string&)>& Handler() {
    static std::function<bool(const std::string&)> handler;
    return handler;
}

std::string& LastUrl() {
    static std::string url;
    return url;
}

} // namespace

bool Platform::OpenURL(const std::string& url) {
    LastUrl() = url;
    bool opened = false;
    if (Handler()) {
        opened = Handler()(url);
    } else {
        opened = SDL_OpenURL(url.c_str()) == 0;
        if (!opened)
            Log::Warningf("opening '{}' failed: {}", url, SDL_GetError());
    }
    Log::Infof("open url: {}", url);
    return opened;
}

void Platform::MinimizeWindow() {
    if (SDL_Window* window = SDL_GL_GetCurrentWindow())
        SDL_MinimizeWindow(window);
}

void Platform::SetUrlHandler(std::function<bool(const std::string&)> handler) { Handler() = std::move(handler); }

const std::string& Platform::lastOpenedUrl() { return LastUrl(); }

} // namespace bf
