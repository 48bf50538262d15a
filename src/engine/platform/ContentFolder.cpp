#include "engine/platform/ContentFolder.h"

#include <SDL.h>

#include <cstdlib>

#ifndef BF_CONTENT_DIR
#define BF_CONTENT_DIR "."
#endif
// Where `cmake --install` puts the content, seen from the installed executable's folder.
#ifndef BF_INSTALLED_CONTENT
#define BF_INSTALLED_CONTENT "../share/breakfort"
#endif

namespace bf {
namespace {

std::filesystem::path& Current() {
    static std::filesystem::path path;
    return path;
}

bool HoldsContent(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder / "scenes", error) && std::filesystem::is_directory(folder / "config", error);
}

std::filesystem::path SearchUp(std::filesystem::path folder) {
    for (int depth = 0; depth < 6 && !folder.empty(); ++depth) {
        if (HoldsContent(folder))
            return folder;
        if (folder == folder.parent_path())
            break;
        folder = folder.parent_path();
    }
    return {};
}

std::filesystem::path Discover() {
    if (const char* env = std::getenv("BREAKFORT_CONTENT"); env != nullptr && *env != '\0')
        return env;
    if (auto found = SearchUp(std::filesystem::current_path()); !found.empty())
        return found;
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path exe(base);
        SDL_free(base);
        if (HoldsContent(exe / BF_INSTALLED_CONTENT))
            return (exe / BF_INSTALLED_CONTENT).lexically_normal();
        if (auto found = SearchUp(exe); !found.empty())
            return found;
    }
    return BF_CONTENT_DIR;
}

} // namespace

const std::filesystem::path& ContentFolder::Path() {
    if (Current().empty())
        Current() = std::filesystem::absolute(Discover());
    return Current();
}

void ContentFolder::Override(const std::filesystem::path& path) { Current() = std::filesystem::absolute(path); }

} // namespace bf
