#include "app/LevelsReport.h"

#include "app/App.h"
#include "app/DailyFortReport.h"
#include "app/LevelTrial.h"
#include "app/LevelsSheet.h"
#include "engine/platform/ContentFolder.h"
#include "structure/FortCode.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <regex>

namespace bf::app {

std::vector<std::string> LevelScenes() {
    std::vector<std::string> names;
    const std::regex pattern("Level_[0-9]+");
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ContentFolder::Scenes(), error)) {
        std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".json" && std::regex_match(stem, pattern))
            names.push_back(stem);
    }
    std::sort(names.begin(), names.end());
    return names;
}

int RunLevelsReport(const std::vector<std::string>& args) {
    CLI::App cli{"Plays every level with the reference bot and reports what it saw, or draws the levels side by side."};
    cli.name("breakfort levels");
    cli.require_subcommand(1);
    CLI::App* report = cli.add_subcommand("report", "one line per level: blocks, groups, par, shots, floating, speed");
    Options options;
    options.headless = true;
    std::string only;
    bool bestShot = false;
    report->add_option("--content-dir", options.contentDir, "folder holding scenes/ and config/");
    report->add_option("--data-dir", options.dataDir, "folder for the log");
    report->add_option("--level", only, "play only this level (e.g. Level_05)");
    report->add_flag("--best-shot", bestShot, "also try one ball at each group from a fresh start and print the best share of the target");
    CLI::App* sheet = cli.add_subcommand("sheet", "the level starts side by side in one PNG, each with its title, par and best single-shot share");
    std::string sheetFile;
    bool fall = false;
    sheet->add_option("FILE", sheetFile, "the PNG to write")->required();
    sheet->add_option("--content-dir", options.contentDir, "folder holding scenes/ and config/");
    sheet->add_option("--data-dir", options.dataDir, "folder for the log");
    sheet->add_option("--level", only, "draw only this level (e.g. Level_05)");
    sheet->add_flag("--fall", fall, "one row per level: the start and the bot's first blast 0.25 s, 1 s and 3 s on");
    CLI::App* code = cli.add_subcommand("code", "the fort code of a level scene or a level description, for --fort and ?fort=");
    std::string codeFile;
    code->add_option("FILE", codeFile, "a level scene file or a level description (JSON)")->required();
    CLI::App* daily = cli.add_subcommand("daily", "the day's fort (UTC), drawn and checked by the reference bot: its report line");
    std::string dailyDate;
    daily->add_option("DATE", dailyDate, "the day, YYYY-MM-DD (default: today in UTC)");
    daily->add_option("--data-dir", options.dataDir, "folder for the log");
    daily->add_option("--content-dir", options.contentDir, "folder holding scenes/ and config/");
    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        cli.parse(reversed);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    try {
        if (code->parsed()) {
            std::printf("fort code: %s\n", FortCode::Encode(FortCode::DescriptionOfFile(codeFile)).c_str());
            return 0;
        }
        if (daily->parsed()) {
            DailyFortReport day;
            if (int exit = DailyFortReport::ForCommandLine(dailyDate, options, "breakfort levels daily", day); exit != 0)
                return exit;
            std::printf("%s\n", day.Line().c_str());
            return 0;
        }
        if (!options.contentDir.empty())
            ContentFolder::Override(options.contentDir);
        std::vector<std::string> levels = LevelScenes();
        if (!only.empty())
            levels.erase(std::remove_if(levels.begin(), levels.end(), [&only](const std::string& l) { return l != only; }), levels.end());
        if (levels.empty()) {
            std::fprintf(stderr, "breakfort levels: no level scenes in %s\n", ContentFolder::Scenes().string().c_str());
            return 1;
        }
        if (sheet->parsed()) {
            LevelsSheet::Write(sheetFile, levels, options, fall);
            std::printf("sheet of %zu levels written to %s\n", levels.size(), sheetFile.c_str());
            return 0;
        }
        int winnable = 0;
        int oneShot = 0;
        bool sound = true;
        for (const std::string& level : levels) {
            LevelTrial trial;
            {
                Session session(options);
                trial = LevelTrial::Play(level);
            }
            std::printf("%s\n", trial.Line().c_str());
            std::fflush(stdout);
            winnable += trial.won() ? 1 : 0;
            sound = sound && trial.won() && trial.floating == 0;
            if (bestShot) {
                Session again(options);
                BestShot best = BestShot::Find(level);
                std::printf("%s\n", best.Line().c_str());
                std::fflush(stdout);
                oneShot += best.best >= 1.0f ? 1 : 0;
            }
        }
        std::printf("levels: %zu winnable: %d\n", levels.size(), winnable);
        if (bestShot)
            std::printf("won by one shot: %d\n", oneShot);
        return sound ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "breakfort levels: %s\n", e.what());
        return 1;
    }
}

} // namespace bf::app
