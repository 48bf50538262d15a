// Any values in the account record, read by the game as it starts and opens the first
// level: the start-up, the main screen and its panels read Level, Money, the cannon and the
// counters through the data layer. Input lines are `Key=Value` (a key may be dotted); the
// rest of the record keeps its defaults. A value the game cannot use may be logged, never
// crash it, and once the game has started every item the account rules check holds a valid
// value.

#include "FuzzSandbox.h"

#include "app/App.h"
#include "data/AccountConfig.h"
#include "data/AccountSchema.h"
#include "data/BuildSettings.h"
#include "data/DataManager.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// Enough frames for the start-up, the loading screen, the main screen and the first level.
constexpr int cFrames = 100;

void WriteAccount(std::string_view lines) {
    bf::DataManager manager;
    manager.mSaveKey = bf::BuildSettings::SaveKey();
    manager.mSyncSaves = false;
    manager.AddDataItem(bf::AccountConfig::BuildDefaultAccount(), manager.mData);
    while (!lines.empty()) {
        size_t end = lines.find('\n');
        std::string_view line = lines.substr(0, end);
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
        size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0)
            continue;
        manager.AddData("Account." + std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)), "");
    }
    manager.SaveDataItem("Account", "Account.dat");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fs::path folder = bf::fuzz::SandboxFolder() / "data";
    fs::remove_all(folder);
    fs::create_directories(folder);
    bf::DataFolder::Override(folder);
    bf::ContentFolder::Override(bf::fuzz::SourceFolder());
    WriteAccount(std::string_view(reinterpret_cast<const char*>(data), size));

    bf::app::Options options;
    options.headless = true;
    options.dataDir = folder.string();
    options.contentDir = bf::fuzz::SourceFolder().string();
    bf::app::Session session(options);
    bf::Log::ClearHistory();
    session.Start();
    for (int i = 0; i < cFrames && !session.engine().quitRequested(); ++i)
        session.engine().Frame();
    if (bf::DataManager::mInstance != nullptr)
        if (bf::DataItemPtr account = bf::DataManager::mInstance->getDataItemDeep("Account"))
            for (const std::string& problem : bf::AccountSchema::Problems(*account)) {
                std::fprintf(stderr, "account left unmended: %s\n", problem.c_str());
                std::abort();
            }
    return 0;
}
