#include "app/LevelsReport.h"

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/DailyFortReport.h"
#include "app/LevelTrial.h"
#include "app/LevelsSheet.h"
#include "engine/platform/ContentFolder.h"
#include "structure/FortCode.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <filesystem>

namespace bf::app {

namespace {

// "Level_" and one digit or more.
bool IsLevelName(const std::string& name) {
    const std::string prefix = "Level_";
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::vector<std::string> LevelScenes() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ContentFolder::Scenes(), error)) {
        std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".json" && IsLevelName(stem))
            names.push_back(stem);
    }
    std::sort(names.begin(), names.end());
    return names;
}

int RunLevelsReport(const std::vector<std::string>& args) {
    LevelsCommand command;
    if (std::optional<int> exitCode = ParseLevelsCommandLine(args, command))
        return *exitCode;
    Options options;
    options.headless = true;
    // The reference bot plays every level on one seed, so a report reads the same every time.
    options.seed = cReferenceSeed;
    options.contentDir = command.contentDir;
    options.dataDir = command.dataDir;
    const std::string& only = command.level;
    const bool bestShot = command.bestShot;
    const bool fall = command.fall;
    try {
        if (command.code) {
            std::printf("fort code: %s\n", FortCode::Encode(FortCode::DescriptionOfFile(command.codeFile)).c_str());
            return 0;
        }
        if (command.daily) {
            DailyFortReport day;
            if (int exit = DailyFortReport::ForCommandLine(command.dailyDate, options, "breakfort levels daily", day); exit != 0)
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
        if (command.sheet) {
            LevelsSheet::Write(command.sheetFile, levels, options, fall);
            std::printf("sheet of %zu levels written to %s\n", levels.size(), command.sheetFile.c_str());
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
