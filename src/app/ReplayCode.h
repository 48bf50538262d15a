#pragma once

#include "engine/input/ScriptedInput.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace bf::app {

/// Why a replay code was refused: another version of the game, damaged, cut short, too long,
/// or naming no level this game has.
class ReplayCodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One level as played: what a link needs to play it again from the level's start, the same
/// way to the same outcome. As text (`Encode`) it is base64url of a small binary form: a
/// magic byte and the form's version, the game's version, the level (a level scene's number,
/// a fort code or the day of a daily fort), the seed, the screen's size, the phase of the physics
/// steps at the level's first frame, the level's length in frames and its
/// input events, each frame given from the one before and each position as the same as
/// before, a quarter-pixel step from it or the float's own bits, then a CRC-32 of it all.
/// Decoding trusts nothing: length first, then letters, checksum, versions, and every count
/// and value against its bounds.
struct ReplayCode {
    /// What the level was.
    enum class LevelKind : uint8_t { Scene = 0, Fort = 1, Daily = 2 };
    /// One input event of the level, `frame` frames after its first.
    struct Event {
        int frame = 0;
        ScriptedEvent event;
    };

    /// Longest text read: a long level of a hundred shots stays well within it.
    static constexpr size_t cMaxLength = 16384;
    /// Largest screen side a code may name, in pixels.
    static constexpr int cMaxScreen = 8192;
    /// Most frames a level may last in a code (an hour).
    static constexpr int cMaxFrames = 60 * 60 * 60;
    /// Largest step phase a code may give, in seconds: a physics step is 0.02 s.
    static constexpr double cMaxStepPhase = 0.05;
    /// The form written today; a code of another form is refused.
    static constexpr uint8_t cFormat = 2;

    std::string gameVersion;     ///< the version of the game that played it ("0.1.0")
    LevelKind levelKind = LevelKind::Scene;
    std::string level;           ///< "Level_02", a fort code, or the day "2027-01-03"
    uint32_t seed = 0;           ///< the shared generator's seed of the run
    int screenWidth = 540;       ///< the screen it was played on, in pixels: where its positions lie
    int screenHeight = 960;
    double stepPhase = 0.0;      ///< seconds into a physics step the level's first frame fell (its world's clock)
    int frames = 0;              ///< frames from the level's first to its last
    std::vector<Event> events;   ///< in order, frames from 0 to `frames`

    /// The version of this build of the game.
    static std::string ThisGameVersion();
    /// The code as URL-safe text. Throws ReplayCodeError when the level cannot be written.
    std::string Encode() const;
    /// The level of a code. Throws ReplayCodeError naming what is wrong, the version of the
    /// game first when it is another's.
    static ReplayCode Decode(const std::string& code);
};

} // namespace bf::app
