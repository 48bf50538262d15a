/*
 * Gives the data tests raw file access and a fixture that owns a data manager.
 */
#pragma once

#include "TestSandbox.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace bf::test {

inline std::string ReadBytes(const std::filesystem::path& path) {
    // Binary mode keeps the bytes exact; a file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes can be read on the
    // next line. Existing content is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

/// The sandbox's data folder and the repository's config, with a data manager.
class DataFixture : public SandboxTest {
protected:
    void SetUp() override {
        mData = std::make_shared<DataManager>();
        mData->mSyncSaves = false;
    }
    void TearDown() override { mData.reset(); }
    std::filesystem::path SavePath(const std::string& name) const { return mFolder / "Save" / name; }

    // A derived fixture may reset this early to bring its own manager.
    std::shared_ptr<DataManager> mData;
};

} // namespace bf::test
