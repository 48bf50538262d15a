#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bf {

/// Raised for an audio clip id that is not in the library.
class UnknownAudioClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The clip library: sounds by asset id, either made (registered clips) or to be synthesised
/// from a registered recipe on first use or by `LoadAll` (no sound files).
class AudioClips {
public:
    /// Synthesises a clip's samples at the clip sample rate; may run on any thread.
    using Recipe = std::function<std::vector<float>()>;

    /// The clip with this id; throws `UnknownAudioClipError`.
    static AudioClipPtr Get(const std::string& id);
    /// The clip with this id, or null.
    static AudioClipPtr Find(const std::string& id);
    /// Every id, made or to be synthesised, sorted.
    static std::vector<std::string> Ids();
    /// Adds or replaces a clip under an id.
    static void Register(const std::string& id, AudioClipPtr clip);
    /// Adds a recipe under an id not yet known; a known id keeps its sound. With a cache folder
    /// set, the clip is read from there when it was made by this `version` of the recipe (raise
    /// it whenever the recipe changes) and stored there after it is made.
    static void RegisterRecipe(const std::string& id, Recipe recipe, uint32_t version = 1);
    /// Where made clips are kept between runs; empty (the default) keeps none.
    static void SetCacheFolder(const std::filesystem::path& folder);
    /// Synthesises every clip from its recipe now, all at once on their own threads, so no
    /// frame stalls later.
    static void LoadAll();
};

} // namespace bf
