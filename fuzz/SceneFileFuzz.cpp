// Any bytes as a scene file, with every engine and game type registered and the real
// templates beside it. A bad file is a SceneError naming the file; a file that passes the
// check must build in a headless session and run a few frames.

#include "FuzzSandbox.h"

#include "app/App.h"
#include "app/GameTypes.h"
#include "engine/platform/ContentFolder.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

namespace fs = std::filesystem;

constexpr int cFrames = 3;

// A content folder of our own, so the fuzzed file never lands among the real scenes.
const fs::path& FuzzContent() {
    static const fs::path folder = [] {
        fs::path root = bf::fuzz::SandboxFolder() / "content";
        fs::create_directories(root / "scenes");
        fs::create_directory_symlink(bf::fuzz::SourceFolder() / "scenes" / "templates", root / "scenes" / "templates");
        fs::create_directory_symlink(bf::fuzz::SourceFolder() / "config", root / "config");
        return root;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fs::path file = FuzzContent() / "scenes" / "Fuzz.json";
    bf::fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    bf::ContentFolder::Override(FuzzContent());
    bf::app::RegisterGameTypes();
    bf::Log::ClearHistory();
    try {
        bf::SceneFile::Validate(file);
    } catch (const bf::SceneError& e) {
        if (e.file() != "scenes/Fuzz.json" && e.file().rfind("scenes/templates/", 0) != 0)
            std::abort();
        return 0;
    }
    // The file was checked whole: building it may log a behaviour's failure, never throw.
    bf::SceneFile::ClearCache();
    bf::app::Options options;
    options.scene = "Fuzz";
    options.headless = true;
    options.dataDir = (bf::fuzz::SandboxFolder() / "data").string();
    options.contentDir = FuzzContent().string();
    fs::remove_all(options.dataDir);
    bf::app::Session session(options);
    session.Start();
    for (int i = 0; i < cFrames; ++i)
        session.engine().Frame();
    return 0;
}
