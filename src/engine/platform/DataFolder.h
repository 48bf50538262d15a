#pragma once

#include <filesystem>

namespace bf {

/// The app's private data folder: saves, preferences, logs, events.
class DataFolder {
public:
    /// The folder in use; SDL's pref path for "Breakfort" unless overridden. Created on first use.
    static const std::filesystem::path& Path();
    /// Uses this folder from now on (`--data-dir`, tests). Created when missing.
    static void Override(const std::filesystem::path& path);
};

} // namespace bf
