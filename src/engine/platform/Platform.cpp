#include "engine/platform/Platform.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <atomic>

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

namespace {
std::atomic<long> sMinimizeCount{0};
} // namespace

long Platform::minimizeCount() { return sMinimizeCount.load(); }

void Platform::MinimizeWindow() {
    ++sMinimizeCount;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow())
        SDL_MinimizeWindow(window);
}

void Platform::SetUrlHandler(std::function<bool(const std::string&)> handler) { Handler() = std::move(handler); }

const std::string& Platform::lastOpenedUrl() { return LastUrl(); }

} // namespace bf
