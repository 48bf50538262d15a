#pragma once

namespace bf {

/// Lets scene files name `AudioSource` and `AudioListener` and refer to clips as
/// `{"asset": "explosion_1"}` (the ids of `AudioClips`). Call once at start-up; again is harmless.
void RegisterAudioTypes();

} // namespace bf
