#pragma once

#include <string>

namespace bf {

/// The best stars won on each level scene, as the account item "Stars" keeps them: one digit
/// per level scene in cycle order, "0" for not won yet ("3120000000000000": three stars on
/// Level_01, one on Level_02, two on Level_03).
class StarRecord {
public:
    /// Key of the item in the "Account" group.
    static constexpr const char* cKey = "Stars";
    /// Level scenes in the cycle; the record's length when created.
    static constexpr int cLevelScenes = 16;
    /// Most stars a level gives.
    static constexpr int cMaxStars = 3;

    /// The record of a player who has won nothing yet.
    static std::string Empty();
    /// Best stars on level scene `scene` (1-based); 0 when not won, beyond the record or not a digit 0 to 3.
    static int Best(const std::string& record, int scene);
    /// The record with `stars` on `scene` kept only when better; a short or damaged record is
    /// padded and mended with "0".
    static std::string Raised(const std::string& record, int scene, int stars);
};

} // namespace bf
