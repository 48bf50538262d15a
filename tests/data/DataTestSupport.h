#pragma once

#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace bf::test {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

/// Each test gets its own data folder, the repository's config, and a data manager.
class DataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mFolder = std::filesystem::temp_directory_path() /
                  ("bf-data-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        DataFolder::Override(mFolder);
        ContentFolder::Override(BF_SOURCE_DIR);
        Log::SetEcho(false);
        Log::ClearHistory();
        mData = std::make_shared<DataManager>();
        mData->mSyncSaves = false;
    }
    void TearDown() override {
        mData.reset();
        std::filesystem::remove_all(mFolder);
    }
    std::filesystem::path SavePath(const std::string& name) const { return mFolder / "Save" / name; }

    std::filesystem::path mFolder;
    std::shared_ptr<DataManager> mData;
};

} // namespace bf::test
