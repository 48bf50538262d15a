// Files the game is handed, bounded: an input script, a scene, the preferences and a save are
// read only from a regular file and only up to their cap, and refused beyond it with the file
// and the cap named.
#include "DataTestSupport.h"

#include "data/SaveFile.h"
#include "data/SaveFileError.h"
#include "engine/core/BoundedFile.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

using namespace bf;

namespace {

enum class Content { OverTheCap, Fifo, Device };

struct Reader {
    const char* name;
    const char* file; // under the data folder
    size_t cap;
    // Reads the file as the game does; returns the error text, or "" when it was taken.
    std::function<std::string(const std::filesystem::path&)> read;
    const char* capText; // how the error names the cap
};

std::string Try(const std::function<void()>& read) {
    try {
        read();
        return "";
    } catch (const std::exception& e) {
        return e.what();
    }
}

std::vector<Reader> Readers() {
    return {
        {"InputScript", "input.txt", ScriptedInput::cMaxFileSize,
         [](const std::filesystem::path& p) { return Try([&] { ScriptedInput::Load(p); }); }, "64 MB"},
        {"Scene", "Big.json", SceneFile::cMaxFileSize,
         [](const std::filesystem::path& p) { return Try([&] { SceneFile::Validate(p); }); }, "16 MB"},
        {"Preferences", "prefs.json", Preferences::cMaxFileSize,
         [](const std::filesystem::path&) {
             Preferences::Reload();
             Preferences::GetString("Today");
             // Unreadable preferences start afresh, with a warning that says why.
             for (const std::string& line : Log::History())
                 if (line.find("prefs.json") != std::string::npos)
                     return line;
             return std::string();
         },
         "16 MB"},
        {"Save", "Account.dat", SaveFile::cMaxFileSize,
         [](const std::filesystem::path& p) { return Try([&] { SaveFile::Read(p); }); }, "1 MB"},
    };
}

struct Case {
    Reader reader;
    Content content;
    std::string name;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Reader& reader : Readers())
        for (auto [content, label] : {std::pair{Content::OverTheCap, "OverTheCap"}, std::pair{Content::Fifo, "Fifo"},
                                      std::pair{Content::Device, "Device"}})
            cases.push_back({reader, content, std::string(reader.name) + "_" + label});
    return cases;
}

class BoundedInput : public bf::test::SandboxTest, public ::testing::WithParamInterface<Case> {};

TEST_P(BoundedInput, IsRefusedWithTheFileNamed) {
    const Case& c = GetParam();
    std::filesystem::path path = mFolder / c.reader.file;
    std::filesystem::remove(path);
    switch (c.content) {
    case Content::OverTheCap:
        // Sparse: a byte over the cap costs no disk.
        std::ofstream(path, std::ios::binary).put('{');
        std::filesystem::resize_file(path, c.reader.cap + 1);
        break;
    case Content::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
    case Content::Device:
        std::filesystem::create_symlink("/dev/zero", path);
        break;
    }
    std::string error = c.reader.read(path);
    ASSERT_FALSE(error.empty()) << "the file was taken";
    EXPECT_NE(error.find(c.reader.file), std::string::npos) << error;
    if (c.content == Content::OverTheCap) {
        EXPECT_NE(error.find(c.reader.capText), std::string::npos) << error;
    } else {
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BoundedInput, ::testing::ValuesIn(Cases()),
                         [](const auto& testCase) { return testCase.param.name; });

TEST(BoundedFile, AFileAtTheCapIsRead) {
    const std::filesystem::path path = bf::test::TestSandbox::Current().dataFolder() / "exact.txt";
    std::ofstream(path, std::ios::binary) << "12345";
    EXPECT_EQ(BoundedFile::Read(path, 5), "12345");
    EXPECT_THROW(BoundedFile::Read(path, 4), std::system_error);
}

} // namespace
