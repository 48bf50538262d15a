#include "TestSandbox.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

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

TEST(MainThreadDispatcher, RunsQueuedWorkFromOtherThreadsInOrder) {
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            MainThreadDispatcher::Enqueue([&seen, i] { seen.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(seen.empty());
    MainThreadDispatcher::Drain();
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(seen[i], i);
}
