#pragma once

// A private temporary folder for one fuzzing process, removed at exit, and quiet logging:
// a fuzzer runs each input thousands of times a second and the log would drown its output.

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace bf::fuzz {

/// The folder of this process, made on first use and removed when the process exits.
inline const std::filesystem::path& SandboxFolder() {
    static const std::filesystem::path folder = [] {
        // In memory when there is such a folder: the game syncs every file it saves.
        std::error_code error;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto path = base / ("bf-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        std::atexit([] { std::filesystem::remove_all(SandboxFolder()); });
        Log::SetEcho(false);
        return path;
    }();
    return folder;
}

/// Writes the bytes as the whole file.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// The source tree: content folder of the real scenes and config.
inline std::filesystem::path SourceFolder() { return BF_SOURCE_DIR; }

} // namespace bf::fuzz
