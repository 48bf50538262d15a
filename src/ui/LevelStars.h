#pragma once

namespace bf {

/// The stars the level's referee gives a won level, raised into the best result per level
/// scene kept in the account.
class LevelStars {
public:
    /// Stars of the level just won (as its referee counts them), raised into the
    /// account's best for that level scene and saved; 0 when no level structure or rig is present.
    static int AwardThisLevel();
    /// The level scene number (1 for "Level_01") of a scene name; 0 for any other name.
    static int SceneNumber(const char* sceneName);
};

} // namespace bf
