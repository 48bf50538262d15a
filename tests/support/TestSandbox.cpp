/*
 * Process-wide state is put back to fixed values before and after each sandbox, and the sandbox
 * gives the test a temporary data folder of its own. Construction resets first, then redirects the
 * folders, then reloads the preferences and finally publishes itself through sCurrent; destruction
 * withdraws it first and deletes the folder last.
 */
#include "TestSandbox.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Rumble.h"
#include "engine/render/CameraShake.h"
#include "engine/ui/MirrorLayout.h"
#include "engine/ui/Text.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneFile.h"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <stdexcept>

namespace bf::test {
namespace {

// Points to the living sandbox without owning it; null between tests.
TestSandbox* sCurrent = nullptr;

// Labels of parameterised tests contain slashes, which would otherwise create nested folders. The
// cast is needed because isalnum is undefined for negative char values.
std::string FolderSafe(std::string text) {
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
            c = '_';
    return text;
}

} // namespace

void ResetGlobals() {
    // Checked before anything is changed, so a refused reset leaves the running engine's state as
    // it was.
    if (Engine::Exists())
        throw std::logic_error("the globals cannot be reset while an engine runs");
    Log::SetEcho(false);
    Log::SetFile({});
    Log::ClearHistory();
    // A fixed seed gives each test the same random sequence, whichever tests ran before it.
    Random::InitState(0);
    Input::Reset();
    ScriptedInput::Clear();
    InputActions::Reset();
    InputRecorder::Stop();
    MainThreadDispatcher::Clear();
    SceneManager::ClearSources();
    SceneFile::ClearCache();
    AssetLibrary::Clear();
    AudioSystem::SetMusicVolume(1.0f);
    AudioSystem::SetSfxVolume(1.0f);
    Physics::gravity = glm::vec3(0.0f, -9.81f, 0.0f);
    Platform::SetUrlHandler(nullptr);
    Rumble::SetSink(nullptr);
    CameraShake::sReducedMotion = false;
    MirrorLayout::SetMirrored(false);
    Text::sSizeScale = 1.0f;
    ResetGameGlobals();
}

TestSandbox::TestSandbox(const std::string& label) {
    // The counter separates sandboxes with the same label in one process, and the process id
    // separates programs running at the same time.
    static std::atomic<int> sCount{0};
    mRoot = std::filesystem::temp_directory_path() /
            ("bf-test-" + FolderSafe(label) + "-" + std::to_string(::getpid()) + "-" + std::to_string(sCount++));
    // Process ids are reused, so a folder of this name may remain from a run that was cut short.
    std::filesystem::remove_all(mRoot);
    mData = mRoot / "data";
    ResetGlobals();
    DataFolder::Override(mData);
    ContentFolder::Override(BF_SOURCE_DIR);
    // This must follow the override of the data folder, or the preferences would be read from the
    // previous one.
    Preferences::Reload();
    // Set last, so a constructor that throws leaves no pointer to a sandbox that was never
    // finished.
    sCurrent = this;
}

TestSandbox::~TestSandbox() {
    sCurrent = nullptr;
    // An exception leaving a destructor would end the whole program, so an engine still running is
    // reported as a failure and the folder is removed all the same.
    try {
        ResetGlobals();
        Preferences::Reload();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the test left its world running: " << e.what();
    }
    // With an error code, a folder that cannot be deleted does not throw.
    std::error_code error;
    std::filesystem::remove_all(mRoot, error);
}

TestSandbox& TestSandbox::Current() {
    if (sCurrent == nullptr)
        throw std::logic_error("no test sandbox: the test program's main makes one around each test");
    return *sCurrent;
}

const std::filesystem::path& TestSandbox::UseOwnContent() {
    // The folder lies under the sandbox's root and is deleted with it; the next sandbox points
    // ContentFolder back to the repository.
    mContent = mRoot / "content";
    std::filesystem::create_directories(mContent / "scenes" / "templates");
    std::filesystem::create_directories(mContent / "config");
    ContentFolder::Override(mContent);
    return mContent;
}

// The history is cleared by each reset, so this covers the current test only and must be read
// before the sandbox is destroyed.
std::string TestSandbox::LogText() {
    std::string text;
    for (const std::string& line : Log::History())
        text += line + "\n";
    return text;
}

} // namespace bf::test
