#pragma once

#include "engine/audio/AudioClip.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace bf {

/// Raised for an audio clip id that is not in the library.
class UnknownAudioClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The game's sounds by asset id. The built-in clips are synthesised on first use (no sound
/// files): "cannon_1", "cannon_2", "burst", "pierce", "laser", "explosion_1" to "explosion_3",
/// "rumble", "ui_click", "coin", "chest_open", "victory", "failure", "music_loop".
class AudioClips {
public:
    /// The clip with this id; throws `UnknownAudioClipError`.
    static AudioClipPtr Get(const std::string& id);
    /// The clip with this id, or null.
    static AudioClipPtr Find(const std::string& id);
    /// Every id, built-in and registered, sorted.
    static std::vector<std::string> Ids();
    /// Adds or replaces a clip under an id.
    static void Register(const std::string& id, AudioClipPtr clip);
    /// Synthesises every built-in clip now, so no frame stalls later.
    static void LoadAll();
};

} // namespace bf
