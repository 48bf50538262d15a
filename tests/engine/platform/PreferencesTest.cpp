#include "TestSandbox.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace bf;

TEST(Preferences, SurviveARestart) {
    Preferences::SetString("Today", "20261222");
    Preferences::SetInt("StartUp", 3);
    Preferences::Reload(); // as a new run would
    EXPECT_EQ(Preferences::GetString("Today"), "20261222");
    EXPECT_EQ(Preferences::GetInt("StartUp"), 3);
    EXPECT_EQ(Preferences::GetInt("Missing", 7), 7);
    EXPECT_FALSE(Preferences::HasKey("Missing"));
}

TEST(Preferences, AnUnreadableFileStartsAfresh) {
    const std::filesystem::path& folder = test::TestSandbox::Current().dataFolder();
    std::ofstream(folder / "prefs.json") << "{not json";
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("StartUp", -1), -1);
    Preferences::SetInt("StartUp", 1);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("StartUp"), 1);
}

TEST(Preferences, AFileNestedTooDeeplyStartsAfreshAndCanBeWrittenBack) {
    const std::filesystem::path& folder = test::TestSandbox::Current().dataFolder();
    {
        std::ofstream out(folder / "prefs.json");
        out << "{\"x\":";
        for (int i = 0; i < 100000; ++i)
            out << '[';
        for (int i = 0; i < 100000; ++i)
            out << ']';
        out << ",\"StartUp\":4}";
    }
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("StartUp", -1), -1);
    EXPECT_TRUE(Log::Contains("nested more than"));
    Preferences::SetInt("StartUp", 1); // writing back used to overflow the stack
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("StartUp"), 1);
}

TEST(Preferences, NestingAsDeepAsTheSaveFilesAllowIsKept) {
    const std::filesystem::path& folder = test::TestSandbox::Current().dataFolder();
    std::string value = std::string(Preferences::cMaxNesting - 1, '[') + std::string(Preferences::cMaxNesting - 1, ']');
    std::ofstream(folder / "prefs.json") << "{\"x\":" << value << ",\"StartUp\":4}";
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("StartUp"), 4);
}
