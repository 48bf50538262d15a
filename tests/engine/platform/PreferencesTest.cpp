#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace bf;

namespace {
std::filesystem::path FreshFolder(const std::string& name) {
    auto path = std::filesystem::temp_directory_path() / ("bf-prefs-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    DataFolder::Override(path);
    Preferences::Reload();
    return path;
}
} // namespace

TEST(Preferences, SurviveARestart) {
    FreshFolder("restart");
    Preferences::SetString("Today", "20261222");
    Preferences::SetInt("StartUp", 3);
    Preferences::Reload(); // as a new run would
    EXPECT_EQ(Preferences::GetString("Today"), "20261222");
    EXPECT_EQ(Preferences::GetInt("StartUp"), 3);
    EXPECT_EQ(Preferences::GetInt("Missing", 7), 7);
    EXPECT_FALSE(Preferences::HasKey("Missing"));
}

TEST(Preferences, AnUnreadableFileStartsAfresh) {
    auto folder = FreshFolder("broken");
    std::ofstream(folder / "prefs.json") << "{not json";
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("StartUp", -1), -1);
    Preferences::SetInt("StartUp", 1);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("StartUp"), 1);
}

TEST(Preferences, AFileNestedTooDeeplyStartsAfreshAndCanBeWrittenBack) {
    auto folder = FreshFolder("deep");
    {
        std::ofstream out(folder / "prefs.json");
        out << "{\"x\":";
        for (int i = 0; i < 100000; ++i)
            out << '[';
        for (int i = 0; i < 100000; ++i)
            out << ']';
        out << ",\"StartUp\":4}";
    }
    Log::SetEcho(false);
    Log::ClearHistory();
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("StartUp", -1), -1);
    EXPECT_TRUE(Log::Contains("nested more than"));
    Preferences::SetInt("StartUp", 1); // writing back used to overflow the stack
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("StartUp"), 1);
}

TEST(Preferences, NestingAsDeepAsTheSaveFilesAllowIsKept) {
    auto folder = FreshFolder("nested");
    std::string value = std::string(Preferences::cMaxNesting - 1, '[') + std::string(Preferences::cMaxNesting - 1, ']');
    std::ofstream(folder / "prefs.json") << "{\"x\":" << value << ",\"StartUp\":4}";
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("StartUp"), 4);
}
