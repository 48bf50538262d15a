#pragma once

namespace bf {

/// The game's sounds as clip recipes, synthesised at start with the other clips: "cannon_1",
/// "cannon_2", "burst", "pierce", "laser", "explosion_1" to "explosion_3", "rumble",
/// "ui_click", "coin", "chest_open", "victory", "failure" and the "music_loop".
class GameSounds {
public:
    /// Adds every recipe to the clip library; again is harmless.
    static void Register();
};

} // namespace bf
