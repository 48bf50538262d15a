#include "engine/platform/DataFolder.h"

#include <SDL.h>

#include <stdexcept>

namespace bf {
namespace {

std::filesystem::path& Current() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path DefaultPath() {
    char* pref = SDL_GetPrefPath("Breakfort", "Breakfort");
    if (pref == nullptr)
        return std::filesystem::current_path() / "breakfort-data";
    std::filesystem::path path(pref);
    SDL_free(pref);
    return path;
}

} // namespace

const std::filesystem::path& DataFolder::Path() {
    if (Current().empty())
        Override(DefaultPath());
    return Current();
}

void DataFolder::Override(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error)
        throw std::runtime_error("cannot create data folder " + path.string() + ": " + error.message());
    Current() = std::filesystem::absolute(path);
}

} // namespace bf
