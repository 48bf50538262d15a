#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace bf::test {

/// Puts every process-wide setting of the engine and the game back as a fresh run has it: log,
/// preferences, input, the main-thread dispatcher, scene sources and caches, assets, volumes,
/// physics gravity, the platform and service hooks, the singletons' instances and the shared
/// Random. Folders are the sandbox's business. No engine may be running.
void ResetGlobals();

/// The game's part of `ResetGlobals`: its service hooks and the singletons' instances. Engine
/// test programs link a version that has nothing to reset.
void ResetGameGlobals();

/// The world of one test: a data folder of its own, the repository's content (or a content
/// folder of its own), the log kept in memory and quiet, and every global reset when it starts
/// and again when it ends, so a test that stops half-way leaves nothing to the next. Every test
/// program makes one around each test; fixtures reach it through `Current`.
class TestSandbox {
public:
    /// Resets every global and creates the folders; `label` goes into their names.
    explicit TestSandbox(const std::string& label);
    /// Resets every global again and removes the folders.
    ~TestSandbox();
    TestSandbox(const TestSandbox&) = delete;
    TestSandbox& operator=(const TestSandbox&) = delete;

    /// The sandbox of the running test; throws when there is none.
    static TestSandbox& Current();

    /// The test's data folder, in use: saves, preferences, logs, events.
    const std::filesystem::path& dataFolder() const { return mData; }
    /// Switches to a content folder of the test's own, with empty `scenes/templates/` and `config/`.
    const std::filesystem::path& UseOwnContent();
    /// Every line the log kept, each ending in a newline.
    static std::string LogText();

private:
    std::filesystem::path mRoot;
    std::filesystem::path mData;
    std::filesystem::path mContent;
};

/// Base of the fixtures: the running test's sandbox and its data folder.
class SandboxTest : public ::testing::Test {
protected:
    SandboxTest() : mSandbox(TestSandbox::Current()), mFolder(mSandbox.dataFolder()) {}

    TestSandbox& mSandbox;
    std::filesystem::path mFolder;
};

} // namespace bf::test
