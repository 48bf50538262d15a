#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bf::app {

struct Options;

// The command lines of the game and its tools. They are read in CommandLine.cpp alone: the
// command-line library is a large header, and one file is enough to pay for it.

/// The fort a run asked to play instead of the levels, as given (checked by the caller).
struct FortChoice {
    std::string code;      ///< `--fort CODE`, or "daily"
    std::string dailyDate; ///< `--daily YYYY-MM-DD`
    std::string replay;    ///< `--replay CODE`
};

/// `breakfort [OPTIONS]`: fills `options` and `fort`. Returns the exit code when the run ends
/// here (--help, a bad option), none when the game should start.
std::optional<int> ParseGameCommandLine(int argc, char** argv, Options& options, FortChoice& fort);

/// What `breakfort levels report` asked for.
struct LevelsCommand {
    std::string contentDir;
    std::string dataDir;
    std::string level;     ///< play only this one (empty: every level)
    bool bestShot = false; ///< also try one ball at each group
    bool sheet = false;    ///< `levels sheet`: draw the level starts into `sheetFile` instead
    std::string sheetFile;
    bool fall = false;     ///< with the sheet: one row per level, the start and the bot's first blast
    bool code = false;     ///< `levels code FILE`: print the fort code of `codeFile`
    std::string codeFile;
    bool daily = false;    ///< `levels daily [DATE]`: the day's fort and its report line
    std::string dailyDate;
};
/// The arguments after `breakfort levels`. Returns the exit code when the run ends here.
std::optional<int> ParseLevelsCommandLine(const std::vector<std::string>& args, LevelsCommand& command);

/// What `breakfort icon` asked for.
struct IconCommand {
    int size = 0;
    std::string file;
    bool maskable = false;
};
/// The arguments after `breakfort icon`. Returns the exit code when the run ends here:
/// 0 for --help, 2 for bad usage.
std::optional<int> ParseIconCommandLine(const std::vector<std::string>& args, IconCommand& command);

} // namespace bf::app
