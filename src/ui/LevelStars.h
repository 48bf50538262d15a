#pragma once

namespace bf {

/// The stars a won level gives for the shots it took against its par, and the best result
/// per level scene kept in the account.
class LevelStars {
public:
    /// Stars for winning with `shots` shots on a level of par `par`: three at or under par,
    /// two within par + 2, one otherwise.
    static int Earned(int shots, int par);
    /// Stars of the level just won (its structure, par and shot count), raised into the
    /// account's best for that level scene and saved; 0 when no level structure or rig is present.
    static int AwardThisLevel();
    /// The level scene number (1 for "Level_01") of a scene name; 0 for any other name.
    static int SceneNumber(const char* sceneName);
};

} // namespace bf
