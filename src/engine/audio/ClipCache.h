#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bf {

/// Synthesised clips kept on disk between runs, one file per clip, so that a start reads its
/// sounds instead of making them again. Each file carries the key of the recipe that made it
/// and a checksum: a file of another key, cut short or damaged reads as absent.
class ClipCache {
public:
    /// The key of a recipe's output: its id, its version, the synthesiser's version and the sample rate.
    static uint64_t Key(const std::string& id, uint32_t recipeVersion);
    /// The samples stored for `id` under `key` in `folder`, or nothing.
    static std::optional<std::vector<float>> Load(const std::filesystem::path& folder, const std::string& id, uint64_t key);
    /// Stores the samples, whole under a temporary name and then renamed; false when it could not.
    static bool Save(const std::filesystem::path& folder, const std::string& id, uint64_t key, const std::vector<float>& samples);
    /// The file that holds a clip.
    static std::filesystem::path FileFor(const std::filesystem::path& folder, const std::string& id);
};

} // namespace bf
