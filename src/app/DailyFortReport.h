#pragma once

#include "app/App.h"
#include "app/LevelTrial.h"
#include "structure/LevelDescription.h"

#include <memory>
#include <string>

namespace bf::app {

/// The day's fort, drawn and played by the reference bot: the first attempt of the day that
/// stands (no overlaps, nothing resting on nothing, few enough blocks), is won by the bot with
/// nothing left hanging, and that no single ball wins or nearly wins. Its par is the bot's shots.
struct DailyFortReport {
    /// One ball at the best group must leave less than this share of the target.
    static constexpr float cMostOneShot = 0.85f;

    std::string date;
    /// The attempt kept (0 first); -1 when every attempt failed.
    int attempt = -1;
    LevelTrial trial;
    BestShot best;
    /// The fort kept, its par set; null when none.
    std::shared_ptr<const LevelDescription> fort;

    /// The report line: "Fort_2027-01-03 blocks=96 groups=12 par=3 shots=3 floating=0 speed=12.5
    /// best_shot=0.41 attempt=0".
    std::string Line() const;

    /// Draws and plays `date`'s attempts in turn, each in a headless session of its own (folders
    /// and seed from `options`), until one passes or DailyFort::cMaxAttempts are spent.
    static DailyFortReport Make(const std::string& date, const Options& options);
    /// Make for the command line: `date` empty is today (UTC). Writes why to stderr after
    /// `who` and returns the exit code: 0 with `out` set, 2 for a text that is no date, 1 when
    /// no attempt passed.
    /// The fort of `date` for the level map: read from `daily/DATE.json` in the data folder
    /// (checked as a fort code is), else made as `Make` does and written there, the other days'
    /// files removed. Null when no attempt passes.
    static std::shared_ptr<const LevelDescription> Kept(const std::string& date, const Options& options);
    static int ForCommandLine(std::string date, const Options& options, const char* who, DailyFortReport& out);
};

} // namespace bf::app
