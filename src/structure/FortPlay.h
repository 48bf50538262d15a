#pragma once

#include "structure/LevelDescription.h"

#include <functional>
#include <memory>
#include <string>

namespace bf {

/// A fort played inside the running game instead of the level cycle: the editor's fort under
/// test, a saved fort from the level map, or the day's fort. It plays in the first level's
/// scene with its structure replaced (the scene "Fort"), as a replay plays: no coins, no chest,
/// the saved level left as it is. NEXT after it, or a level chosen on the map, ends it.
class FortPlay {
public:
    /// Why the fort is played.
    enum class Kind { None, Test, Saved, Daily };

    /// Makes the scene "Fort" load as the first level's scene with `fort` in place of its own.
    static void RegisterScene(const LevelDescription& fort);
    /// Plays `fort` now; `tag` is the date of a day's fort or the file of a saved one.
    /// `finished` runs when the fort ends (after the cycle is back). False without the main UI.
    static bool Play(const LevelDescription& fort, Kind kind, const std::string& tag, std::function<void()> finished = {});
    /// Ends the fort's play: the level cycle comes back and, when `reload`, the saved level loads.
    static void Finish(bool reload = true);
    /// The game was started on the fort of `date` (the cycle is the fort's alone): its
    /// victories count for that day.
    static void MarkDaily(const std::string& date);
    /// The fort's victory with `stars`: a day's fort raises that day's best in the account.
    static void Won(int stars);

    /// Keeps the day's fort, drawn and checked by the bot at start-up, for the level map.
    static void KeepDaily(const std::string& date, std::shared_ptr<const LevelDescription> fort);
    /// The day's fort kept for `date`; null when the game has none for that day.
    static std::shared_ptr<const LevelDescription> Daily(const std::string& date);

    /// What is being played; None while the level cycle is.
    static Kind kind();
    /// The date or file name given to Play.
    static const std::string& tag();
    /// Back to no fort, for a new process state.
    static void Reset();
};

} // namespace bf
