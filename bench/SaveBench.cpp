#include "data/AccountConfig.h"
#include "data/DataItemJson.h"
#include "data/DataManager.h"
#include "data/SaveCipher.h"
#include "engine/core/Log.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolder.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

namespace {

// An account as a player has it after a while: the defaults and a few later items.
std::shared_ptr<bf::DataManager> MakeAccount() {
    bf::ContentFolder::Override(BF_SOURCE_DIR);
    bf::Log::SetEcho(false);
    auto data = std::make_shared<bf::DataManager>();
    data->AddDataItem(bf::AccountConfig::BuildDefaultAccount(), data->mData);
    data->AddData("Account.UnLock_Cannon_02", "1", "");
    data->AddData("Account.mIsHaveSelected_Cannon_02", "1", "");
    data->AddData("Account.RateGame", "1", "");
    data->AddData("Account.REGISTER", "1", "");
    return data;
}

// One account save as the game does it after every change: serialise the "Account"
// subtree, encrypt it, write it atomically with the backup link. Args: sync, and whether
// the data folder is in memory (/dev/shm), which leaves the cost of the code alone.
void SaveAccount(benchmark::State& state) {
    bool sync = state.range(0) != 0;
    bool memory = state.range(1) != 0;
    std::filesystem::path base = memory ? "/dev/shm" : std::filesystem::temp_directory_path();
    if (memory && !std::filesystem::is_directory(base)) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    auto folder = base / ("bf-savebench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    bf::DataFolder::Override(folder);
    auto data = MakeAccount();
    data->mSyncSaves = sync;
    int money = 0;
    for (auto _ : state) {
        data->AddData("Account.Money", std::to_string(++money), "");
        data->SaveDataItem("Account", "Account.dat");
    }
    state.SetLabel(std::string(sync ? "with sync" : "without sync") + (memory ? ", tmpfs" : ", disk"));
    data.reset();
    std::filesystem::remove_all(folder);
}

// The file-independent part of a save: JSON and cipher.
void EncodeAccount(benchmark::State& state) {
    auto data = MakeAccount();
    bf::DataItemPtr account = data->getDataItemDeep("Account");
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = bf::DataItemJson::Serialise(*account);
        bytes = text.size();
        benchmark::DoNotOptimize(bf::SaveCipher::Encrypt(text, data->mSaveKey));
    }
    state.SetLabel(std::to_string(bytes) + " bytes of JSON");
}

} // namespace

BENCHMARK(SaveAccount)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(EncodeAccount)->Unit(benchmark::kMicrosecond);
