/*
 * Checks that global state dirtied by one test does not reach the next. One helper changes the
 * shared state of preferences, log, input, dispatcher, scenes, physics, rumble, random numbers and
 * folders, and a second one asserts that the starting values are back. The first test calls the
 * reset itself, while the last two depend on what the sandbox does between tests, and so on their
 * order.
 */
#include "TestSandbox.h"

#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Rumble.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace bf;

namespace {

int sDispatched = 0;
int sRumbles = 0;
std::unique_ptr<DataManager> sLeftover;

// What a test that stops half-way leaves behind.
void LeaveEverythingDirty() {
    Preferences::SetInt("StartUp", 5);
    Log::SetEcho(true);
    Log::Error("left behind");
    Input::PressKey(Key::Space);
    ScriptedInput::Queue(ScriptedEvent::Down({10.0f, 10.0f}));
    MainThreadDispatcher::Enqueue([] { ++sDispatched; });
    SceneManager::RegisterBuilder("Leftover", [](Scene&) {});
    Physics::gravity = glm::vec3(0.0f);
    Rumble::SetSink([](const RumblePulse&) { ++sRumbles; });
    Random::InitState(99);
    sLeftover = std::make_unique<DataManager>(); // a singleton whose destructor has not run
    ContentFolder::Override(test::TestSandbox::Current().dataFolder());
}

void ExpectClean() {
    EXPECT_FALSE(Preferences::HasKey("StartUp"));
    EXPECT_EQ(Log::ErrorCount(), 0);
    EXPECT_TRUE(Log::History().empty());
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_EQ(ScriptedInput::pendingCount(), 0u);
    // Draining runs whatever is still queued, so an action left behind would raise the counter
    // before the next line reads it.
    MainThreadDispatcher::Drain();
    EXPECT_EQ(sDispatched, 0);
    EXPECT_FALSE(SceneManager::CanLoad("Leftover"));
    EXPECT_EQ(Physics::gravity, glm::vec3(0.0f, -9.81f, 0.0f));
    Rumble::Play(RumblePulse{});
    EXPECT_EQ(sRumbles, 0);
    EXPECT_EQ(DataManager::mInstance, nullptr);
    // The manager is destroyed only after mInstance has been checked; its destructor clears the
    // pointer too, and would hide a reset that had not.
    sLeftover.reset();
    EXPECT_EQ(ContentFolder::Path(), std::filesystem::path(BF_SOURCE_DIR));
    // Nothing may draw from Random between the reset and this line, or the two first draws would
    // no longer match. The wide range makes a match by chance unlikely.
    const int first = Random::Range(0, 1 << 30);
    Random::InitState(0);
    EXPECT_EQ(first, Random::Range(0, 1 << 30)) << "the shared Random starts from seed 0";
}

TEST(TestSandbox, ResetGlobalsPutsEveryGlobalBack) {
    LeaveEverythingDirty();
    test::ResetGlobals();
    // Folders, and the preferences written into them, are the sandbox's own business.
    ContentFolder::Override(BF_SOURCE_DIR);
    // An unused folder followed by a reload keeps the StartUp value of the dirty step from being
    // read back.
    DataFolder::Override(test::TestSandbox::Current().dataFolder() / "fresh");
    Preferences::Reload();
    sDispatched = sRumbles = 0;
    ExpectClean();
}

// The next two run in order when the program runs whole: the second sees nothing of the first.
TEST(TestSandbox, ATestThatStopsHalfWay) {
    LeaveEverythingDirty();
    // Shows that the dirty preference reached the disk, which gives the absence check in the next
    // test its meaning.
    EXPECT_TRUE(std::filesystem::exists(Preferences::FilePath()));
}

TEST(TestSandbox, TheNextTestStartsClean) {
    sDispatched = sRumbles = 0;
    ExpectClean();
    EXPECT_FALSE(std::filesystem::exists(Preferences::FilePath()));
}

} // namespace
