#include "app/CommandLine.h"

#include "app/App.h"
#include "data/SaveTool.h"

#include <CLI/CLI.hpp>

namespace bf::app {
namespace {

// The folders every `levels` subcommand reads its content from and writes its log to.
void AddFolderOptions(CLI::App& subcommand, LevelsCommand& command) {
    subcommand.add_option("--content-dir", command.contentDir, "folder holding scenes/ and config/");
    subcommand.add_option("--data-dir", command.dataDir, "folder for the log");
}

} // namespace

std::optional<int> ParseGameCommandLine(int argc, char** argv, Options& options, FortChoice& fort) {
    CLI::App cli{"Breakfort: a cannon, a fort of blocks, and physics."};
    cli.footer(std::string("Save files:\n  ") + SaveToolUsage() + "\n  (breakfort save --help for more)");
    cli.add_option("--scene", options.scene, "first scene");
    cli.add_option("--data-dir", options.dataDir, "folder for saves, preferences, logs and events");
    cli.add_option("--content-dir", options.contentDir, "folder holding scenes/ and config/");
    cli.add_option("--input", options.inputFile, "play this input file (scripted input, or a --record file)")
        ->check(CLI::ExistingFile);
    cli.add_option("--record", options.recordFile, "write this run's input to a file that --input plays back");
    cli.add_option("--screenshot", options.screenshot, "write a PNG of the last frame before exit");
    cli.add_option("--victory-screenshot", options.victoryScreenshot,
                   "with --autoplay: write each victory screen to this PNG (the last one stays)");
    cli.add_option("--frames", options.frames, "exit after this many frames")->check(CLI::NonNegativeNumber);
    uint32_t seed = 0;
    CLI::Option* seedOption =
        cli.add_option("--seed", seed, "seed of the shared random generator (default: from the system's entropy)");
    cli.add_flag("--verbose", options.verbose, "show every log line on the terminal, not only warnings and errors");
    bool autoplay = false;
    cli.add_flag("--autoplay", autoplay, "let the bot play, through the real input path");
    int levels = 3;
    cli.add_option("--levels", levels, "levels the bot plays (with --autoplay)")->check(CLI::PositiveNumber);
    cli.add_flag("--headless", options.headless, "no window and no rendering");
    cli.add_flag("--offscreen", options.offscreen, "render without a display");
    cli.add_option("--window", options.window, "window size in screen points, WIDTHxHEIGHT (default 540x960)")
        ->delimiter('x')
        ->check(CLI::Range(16, 8192));
    cli.add_flag("--stats", options.stats, "at exit print frames, update time (CPU natively, wall in the browser), level start time and allocations per frame");
    cli.add_option("--pose-trace", options.poseTrace, "log the blocks' pose checksum every N frames of a level (to compare two builds' runs)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--fort", fort.code, "play the fort of this code (from `breakfort levels code FILE`), or `daily`: the day's fort");
    cli.add_option("--daily", fort.dailyDate, "play the fort of this day, YYYY-MM-DD (UTC)");
    cli.add_flag("--share", options.share, "at the end of every level log `replay code: CODE`, a link's worth of its input");
    cli.add_option("--replay", fort.replay, "play a replay code's level from its start, as it was played (a `replay code:` line's CODE)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (autoplay)
        options.autoplayLevels = levels;
    if (seedOption->count() > 0)
        options.seed = seed;
    return std::nullopt;
}

std::optional<int> ParseLevelsCommandLine(const std::vector<std::string>& args, LevelsCommand& command) {
    CLI::App cli{"Plays every level with the reference bot and reports what it saw, or draws the levels side by side."};
    cli.name("breakfort levels");
    cli.require_subcommand(1);
    CLI::App* report = cli.add_subcommand("report", "one line per level: blocks, groups, par, shots, floating, speed");
    AddFolderOptions(*report, command);
    report->add_option("--level", command.level, "play only this level (e.g. Level_05)");
    report->add_flag("--best-shot", command.bestShot, "also try one ball at each group from a fresh start and print the best share of the target");
    CLI::App* sheet = cli.add_subcommand("sheet", "the level starts side by side in one PNG, each with its title, par and best single-shot share");
    sheet->add_option("FILE", command.sheetFile, "the PNG to write")->required();
    AddFolderOptions(*sheet, command);
    sheet->add_option("--level", command.level, "draw only this level (e.g. Level_05)");
    sheet->add_flag("--fall", command.fall, "one row per level: the start and the bot's first blast 0.25 s, 1 s and 3 s on");
    CLI::App* code = cli.add_subcommand("code", "the fort code of a level scene or a level description, for --fort and ?fort=");
    code->add_option("FILE", command.codeFile, "a level scene file or a level description (JSON)")->required();
    CLI::App* daily = cli.add_subcommand("daily", "the day's fort (UTC), drawn and checked by the reference bot: its report line");
    daily->add_option("DATE", command.dailyDate, "the day, YYYY-MM-DD (default: today in UTC)");
    AddFolderOptions(*daily, command);
    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        cli.parse(reversed);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    command.sheet = sheet->parsed();
    command.code = code->parsed();
    command.daily = daily->parsed();
    return std::nullopt;
}

std::optional<int> ParseIconCommandLine(const std::vector<std::string>& args, IconCommand& command) {
    CLI::App cli{"Writes the game's icon as a PNG."};
    cli.name("breakfort icon");
    // Large enough for any launcher; a bigger one would only take memory.
    cli.add_option("SIZE", command.size, "side in pixels")->required()->check(CLI::Range(16, 2048));
    cli.add_option("FILE", command.file, "the PNG to write")->required();
    cli.add_flag("--maskable", command.maskable, "fill the square edge to edge, the picture inside the launchers' safe circle");
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // --help is a success; anything else is bad usage.
        return cli.exit(e) == 0 ? 0 : 2;
    }
    return std::nullopt;
}

} // namespace bf::app
