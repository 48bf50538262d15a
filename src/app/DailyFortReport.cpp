#include "app/DailyFortReport.h"

#include "app/LevelOverride.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "structure/SavedForts.h"
#include "structure/DailyFort.h"
#include "structure/FortCode.h"
#include "structure/StructureLayout.h"

#include <fmt/format.h>

#include <cstdio>
#include <exception>
#include <filesystem>

namespace bf::app {

std::string DailyFortReport::Line() const {
    return fmt::format("{} best_shot={:.2f} attempt={}", trial.Line(), best.best, attempt);
}

DailyFortReport DailyFortReport::Make(const std::string& date, const Options& options) {
    DailyFortReport report;
    report.date = date;
    Options headless = options;
    headless.headless = true;
    headless.fort = nullptr;
    headless.autoplayLevels = 0;
    for (int attempt = 0; attempt < DailyFort::cMaxAttempts; ++attempt) {
        auto fort = std::make_shared<LevelDescription>();
        try {
            *fort = LevelDescription::Parse(DailyFort::Describe(date, attempt));
            fort->KeepLayout();
        } catch (const DescriptionError& e) {
            Log::Infof("daily fort {} attempt {}: does not stand: {}: {}", date, attempt, e.pointer(), e.what());
            continue;
        }
        if (fort->KeptLayout()->blocks.size() > FortCode::cMaxBlocks) {
            Log::Infof("daily fort {} attempt {}: {} blocks", date, attempt, fort->KeptLayout()->blocks.size());
            continue;
        }
        // The same seed for the day on every machine: the bot's game does not hang on entropy.
        headless.seed = static_cast<uint32_t>(DailyFort::Seed(date, attempt));
        LevelTrial trial;
        {
            Session session(headless);
            LevelOverride::RegisterFort(*fort);
            trial = LevelTrial::Play("Fort");
        }
        if (!trial.won() || trial.floating > 0) {
            Log::Infof("daily fort {} attempt {}: {}", date, attempt, trial.Line());
            continue;
        }
        BestShot best;
        {
            Session session(headless);
            LevelOverride::RegisterFort(*fort);
            best = BestShot::Find("Fort");
        }
        if (best.tried == 0 || best.best >= cMostOneShot) {
            Log::Infof("daily fort {} attempt {}: {}", date, attempt, best.Line());
            continue;
        }
        fort->par = trial.shots;
        fort->KeepLayout();
        trial.par = trial.shots;
        trial.level = "Fort_" + date;
        best.level = trial.level;
        report.attempt = attempt;
        report.trial = trial;
        report.best = best;
        report.fort = std::move(fort);
        break;
    }
    return report;
}

std::shared_ptr<const LevelDescription> DailyFortReport::Kept(const std::string& date, const Options& options) {
    if (!options.dataDir.empty())
        DataFolder::Override(options.dataDir);
    const std::filesystem::path folder = DataFolder::Path() / "daily";
    const std::filesystem::path file = folder / (date + ".json");
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        try {
            const nlohmann::json level = nlohmann::json::parse(AtomicFile::Read(file, SavedForts::cMaxFileBytes));
            FortCode::Encode(level);
            auto fort = std::make_shared<LevelDescription>(LevelDescription::Parse(level));
            fort->KeepLayout();
            return fort;
        } catch (const std::exception& e) {
            Log::Warning(fmt::format("the day's fort {} is drawn again: {}", file.string(), e.what()));
        }
    }
    DailyFortReport day = Make(date, options);
    if (day.fort == nullptr)
        return nullptr;
    try {
        std::filesystem::create_directories(folder);
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().extension() == ".json" && entry.path() != file)
                std::filesystem::remove(entry.path(), error);
        nlohmann::json level = DailyFort::Describe(date, day.attempt);
        level["par"] = day.fort->par;
        AtomicFile::Write(file, level.dump(1) + "\n");
    } catch (const std::exception& e) {
        Log::Warning(fmt::format("the day's fort is not kept in {}: {}", file.string(), e.what()));
    }
    return day.fort;
}

int DailyFortReport::ForCommandLine(std::string date, const Options& options, const char* who, DailyFortReport& out) {
    if (date.empty())
        date = DailyFort::Today();
    if (!DailyFort::IsDate(date)) {
        std::fprintf(stderr, "%s: '%s' is not a date (YYYY-MM-DD)\n", who, date.c_str());
        return 2;
    }
    out = Make(date, options);
    if (out.fort == nullptr) {
        std::fprintf(stderr, "%s: no fort for %s passed in %d attempts\n", who, date.c_str(), DailyFort::cMaxAttempts);
        return 1;
    }
    return 0;
}

} // namespace bf::app
