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
