#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>

namespace bf {

/// Linked GL programs kept in a folder between runs as the driver's own binaries, keyed by the
/// driver (renderer and version strings) and the shader sources (renderer-internal). A binary
/// that is missing, damaged, stale or refused by the driver reads as absent: the program is
/// compiled again and kept anew, so the cache can never stop a start.
struct ProgramCache {
    /// Where binaries are kept; empty (the default): nowhere.
    static void SetFolder(const std::filesystem::path& folder);
    /// The key of a program of these sources on the current driver.
    static uint64_t Key(const char* vertex, const char* fragment);
    /// The kept program `name` made under `key`, linked; 0 when there is none to use.
    static GLuint Load(const char* name, uint64_t key);
    /// Keeps the binary of a linked program under `name` and `key`; failures only log.
    static void Save(GLuint program, const char* name, uint64_t key);
};

} // namespace bf
