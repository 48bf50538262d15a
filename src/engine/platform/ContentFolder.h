#pragma once

#include <filesystem>

namespace bf {

/// The folder holding the game's content: `scenes/` and `config/`.
class ContentFolder {
public:
    /// `--content-dir` or BREAKFORT_CONTENT when set; otherwise the first folder holding both
    /// `scenes/` and `config/` among the working folder and its parents, the installed content
    /// beside the executable (`../share/breakfort`), the executable's folder and its parents;
    /// otherwise the source folder the game was built from.
    static const std::filesystem::path& Path();
    static void Override(const std::filesystem::path& path);
    static std::filesystem::path Scenes() { return Path() / "scenes"; }
    static std::filesystem::path Config() { return Path() / "config"; }
};

} // namespace bf
