#include "app/App.h"
#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/DailyFortReport.h"
#include "app/DesktopControls.h"
#include "app/FrameStats.h"
#include "app/GameTypes.h"
#include "app/IconTool.h"
#include "app/LevelOutcome.h"
#include "app/LevelOverride.h"
#include "app/LevelsReport.h"
#include "app/ShotLink.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/MainLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/EngineTypes.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/TweenSystem.h"
#include "data/SaveTool.h"
#include "structure/DailyFort.h"
#include "structure/FortCode.h"
#include "structure/FortPlay.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <random>
#include <string>
#include <vector>

namespace bf::app {
namespace {

// The order of installation is the order of each hook within a frame: input first.
void InstallSubsystems(Engine& engine, const Options& options) {
    InputSystem::Options input;
    // Offscreen there is no person at the keyboard, and the offscreen driver's own mouse events
    // would fight scripted presses.
    // A replay plays its own input alone.
    input.sdl = options.sdlEvents.value_or(!options.headless && !options.offscreen && options.replay == nullptr);
    input.script = options.inputFile;
    InputSystem::Install(engine, input);

    GraphicsOptions graphics;
    graphics.headless = options.headless;
    graphics.offscreen = options.offscreen;
    graphics.width = options.window[0];
    graphics.height = options.window[1];
    graphics.programCache = DataFolder::Path() / "shaders";
    Renderer& renderer = Renderer::Install(engine, graphics);
    // The bot playing offscreen is watched by no one: only the pictures it keeps are drawn
    // (--victory-screenshot, --screenshot, saved replays). --stats measures the drawing itself.
    if (options.offscreen && options.autoplayLevels > 0 && !options.stats)
        renderer.drawEveryFrame = false;
    // Without a window the screen is the one asked for, as a replay code's positions need.
    if (options.headless)
        Input::SetScreenSize({options.window[0], options.window[1]});

    PhysicsWorld::Get();
    TweenSystem::Install(engine);

    AudioSystem::Options audio;
    audio.openDevice = !options.headless;
    audio.clipCache = DataFolder::Path() / "sounds";
    AudioSystem::Install(engine, audio);
}

// False when the picture was asked for and not written (the renderer logs why).
bool SaveScreenshot(const std::string& path) {
    Renderer* renderer = Renderer::Current();
    if (renderer == nullptr || renderer->isNull()) {
        Log::Warning("--screenshot needs rendering: use --offscreen or a window, not --headless");
        return true;
    }
    if (!renderer->SaveScreenshotNow(path))
        return false;
    Log::Infof("screenshot written to {}", path);
    return true;
}

// Playing a script into the file it came from would lose it.
void CheckRecordTarget(const Options& options) {
    if (options.recordFile.empty() || options.inputFile.empty())
        return;
    std::error_code error;
    if (std::filesystem::equivalent(options.recordFile, options.inputFile, error))
        throw std::runtime_error(fmt::format("--record '{}' would overwrite the --input file it plays", options.recordFile));
}

// Every install draws its own account identifier and device id from this.
uint32_t EntropySeed() {
    std::random_device entropy;
    return entropy();
}

// A replay plays from a fresh account and leaves the player's saves as they are: a folder of
// its own, removed when it ends.
std::filesystem::path ScratchDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "breakfort-replay-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error(fmt::format("cannot make a data folder for the replay: {}", std::strerror(errno)));
    return pattern;
}

// The level a replay code names, set up as its command-line option would. Returns the exit
// code when the code is refused.
int ApplyReplay(const std::string& text, Options& options) {
    try {
        auto code = std::make_shared<const ReplayCode>(ReplayCode::Decode(text));
        switch (code->levelKind) {
        case ReplayCode::LevelKind::Scene:
            if (!options.contentDir.empty())
                ContentFolder::Override(options.contentDir);
            if (!std::filesystem::is_regular_file(SceneFile::PathOfScene(code->level))) {
                std::fprintf(stderr, "breakfort: --replay: the replay code names a level this game has not (%s)\n", code->level.c_str());
                return 2;
            }
            options.scene = code->level;
            break;
        case ReplayCode::LevelKind::Fort:
            options.fort = std::make_shared<const LevelDescription>(FortCode::Decode(code->level));
            break;
        case ReplayCode::LevelKind::Daily: {
            DailyFortReport day;
            if (int exit = DailyFortReport::ForCommandLine(code->level, options, "breakfort: --replay", day); exit != 0)
                return exit;
            options.fort = day.fort;
            break;
        }
        }
        options.fortKind = code->levelKind;
        options.fortName = code->level;
        options.seed = code->seed;
        // The same screen, so that its positions point where they pointed.
        options.window = {code->screenWidth, code->screenHeight};
        options.replay = std::move(code);
    } catch (const ReplayCodeError& e) {
        std::fprintf(stderr, "breakfort: --replay: %s\n", e.what());
        return 2;
    } catch (const FortCodeError& e) {
        std::fprintf(stderr, "breakfort: --replay: the code's fort: %s\n", e.what());
        return 2;
    }
    return 0;
}

} // namespace

Session::Session(const Options& options) : mOptions(options), mSeed(options.seed.value_or(EntropySeed())) {
    if (options.replay != nullptr && options.dataDir.empty()) {
        mScratchData = ScratchDataFolder();
        DataFolder::Override(mScratchData);
    }
    if (!options.dataDir.empty())
        DataFolder::Override(options.dataDir);
    if (!options.contentDir.empty())
        ContentFolder::Override(options.contentDir);
    Log::SetEchoLevel(options.verbose ? Log::Level::Info : Log::Level::Warning);
    Log::SetFile(DataFolder::Path() / "log.txt");
    Log::Infof("==== breakfort: scene {}, seed {} ({}), data {}, content {}", options.scene, mSeed,
               options.seed ? "--seed" : "from entropy", DataFolder::Path().string(), ContentFolder::Path().string());

    CheckRecordTarget(options);
    Engine::Options engineOptions;
    // Without a window there is no real clock to follow: fixed 1/60 s frames. Recording and
    // playing input take them too, so that a frame of the file is the same game time anywhere.
    // Shot links too: a code's frames must be the same game time on the page that plays it.
    engineOptions.headless = options.headless || options.offscreen || !options.recordFile.empty() ||
                             !options.inputFile.empty() || options.share || options.replay != nullptr;
    engineOptions.seed = mSeed;
    mEngine = std::make_unique<Engine>(engineOptions);
    // Before the subsystems: the renderer uploads the sprite atlas and the audio system
    // synthesises the clips as they start.
    RegisterGameTypes();
    if (options.stats)
        mStats = &FrameStats::Install(*mEngine); // first: its frame hook must open the frame
    InstallSubsystems(*mEngine, options);
    if (!options.recordFile.empty())
        InputRecorder::Start(options.recordFile, fmt::format("breakfort input record: scene {}, seed {}, fixed 1/60 s frames "
                                                             "(play back with --input FILE --seed {})",
                                                             options.scene, mSeed, mSeed));
    SceneFile::InstallSceneSource();
}

Session::~Session() {
    InputRecorder::Stop();
    mEngine.reset();
    Log::SetFile({});
    if (!mScratchData.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(mScratchData, ignored);
    }
}

void Session::Start() {
    // A level scene alone lacks the flow, HUD and screens: start the whole game and point the
    // level flow at it.
    if (mOptions.fort != nullptr) {
        LevelOverride::CreateFort(*mOptions.fort);
        SceneManager::LoadSceneNow("StartUp");
    } else if (LevelOverride::IsLevelScene(mOptions.scene)) {
        LevelOverride::Create(mOptions.scene);
        SceneManager::LoadSceneNow("StartUp");
    } else {
        SceneManager::LoadSceneNow(mOptions.scene);
    }
    mOutcomes = &LevelOutcome::Create();
    mOutcomes->TraceEvery(mOptions.poseTrace);
    if (mOptions.replay != nullptr) {
        mLinks = &ShotLink::CreatePlayer(*mOutcomes, *mOptions.replay);
    } else if (mEngine->headless()) {
        // Only fixed frames play back as they were played.
        ShotLink::Level fort{mOptions.fortKind, mOptions.fortName};
        mLinks = &ShotLink::CreateRecorder(*mOutcomes, mSeed, fort, mOptions.share);
    }
    DesktopControls::Create();
    if (mOptions.autoplayLevels > 0 && mOptions.replay == nullptr)
        mBot = &Autoplay::Create(mOptions.autoplayLevels, mSeed);
    if (mBot != nullptr)
        mBot->mVictoryScreenshot = mOptions.victoryScreenshot;
}

int Session::Run() {
    while (Step()) {
    }
    return Finish();
}

bool Session::Step() {
    if (mEngine->quitRequested() || (mOptions.frames > 0 && mFramesRun >= mOptions.frames))
        return false;
    mEngine->Frame();
    ++mFramesRun;
    return true;
}

int Session::Finish() {
    if (mOutcomes != nullptr)
        mOutcomes->Flush();
    // A run whose files were asked for and not written fails, whatever else went well.
    bool written = InputRecorder::Stop();
    if (mBot != nullptr && !mBot->finished())
        mBot->Stop(fmt::format("stopped by --frames {} after {} of {} levels", mOptions.frames, mBot->levelsPlayed(),
                               mOptions.autoplayLevels));
    if (!mOptions.screenshot.empty())
        written = SaveScreenshot(mOptions.screenshot) && written;
    if (mStats != nullptr)
        std::printf("%s\n", mStats->Line().c_str());
    if (mBot != nullptr && (!mBot->finished() || mBot->failed()))
        return 1;
    if (mLinks != nullptr && mLinks->failed())
        return 1;
    return written ? 0 : 1;
}

int Main(int argc, char** argv) {
    // The save tool has its own small grammar: `breakfort save show FILE`, `save pack JSON FILE`.
    if (argc >= 2 && std::string(argv[1]) == "save")
        return RunSaveTool(std::vector<std::string>(argv + 2, argv + argc));
    if (argc >= 2 && std::string(argv[1]) == "levels")
        return RunLevelsReport(std::vector<std::string>(argv + 2, argv + argc));
    if (argc >= 2 && std::string(argv[1]) == "icon")
        return RunIconTool(std::vector<std::string>(argv + 2, argv + argc));
    Options options;
    FortChoice fort;
    if (std::optional<int> exitCode = ParseGameCommandLine(argc, argv, options, fort))
        return *exitCode;
    if (!fort.replay.empty()) {
        if (!fort.code.empty() || !fort.dailyDate.empty() || !options.inputFile.empty() || options.autoplayLevels > 0) {
            std::fprintf(stderr, "breakfort: --replay plays its own level and input: not with --fort, --daily, --input or --autoplay\n");
            return 2;
        }
        if (int exit = ApplyReplay(fort.replay, options); exit != 0)
            return exit;
    } else if (!fort.dailyDate.empty() || fort.code == "daily") {
        DailyFortReport day;
        if (int code = DailyFortReport::ForCommandLine(fort.dailyDate, options, "breakfort: --daily", day); code != 0)
            return code;
        options.fort = day.fort;
        // Its victories count for that day on the level map.
        FortPlay::MarkDaily(day.date);
        FortPlay::KeepDaily(day.date, day.fort);
        options.fortKind = ReplayCode::LevelKind::Daily;
        options.fortName = day.date;
    } else if (!fort.code.empty()) {
        // A code comes from anyone: refused as a bad command line, before anything starts.
        try {
            options.fort = std::make_shared<const LevelDescription>(FortCode::Decode(fort.code));
            options.fortName = fort.code;
        } catch (const FortCodeError& e) {
            std::fprintf(stderr, "breakfort: --fort: %s\n", e.what());
            return 2;
        }
    }
    // A person's game offers the day's fort on the level map: drawn and checked by the bot
    // before the game starts (about a second, once a day; then read from the data folder).
    if (options.fort == nullptr && !options.headless && !options.offscreen && options.autoplayLevels == 0 && options.inputFile.empty()) {
        const std::string today = DailyFort::Today();
        if (auto day = DailyFortReport::Kept(today, options))
            FortPlay::KeepDaily(today, day);
    }
    std::shared_ptr<Session> session;
    try {
        session = std::make_shared<Session>(options);
        session->Start();
    } catch (const std::exception& e) {
        Log::Errorf("breakfort: {}", e.what());
        return 1;
    }
    // The closures own the session: in the browser they outlive this function.
    auto failed = std::make_shared<bool>(false);
    std::function<bool()> frame = [session, failed] {
        try {
            return session->Step();
        } catch (const std::exception& e) {
            Log::Errorf("breakfort: {}", e.what());
            *failed = true;
            return false;
        }
    };
    std::function<int()> finish = [session, failed] { return *failed ? 1 : session->Finish(); };
    session.reset();
    // Nothing shown, nothing to wait for: a headless page plays as fast as a native run.
    return MainLoop::Run(std::move(frame), std::move(finish), options.headless ? MainLoop::Pace::Free : MainLoop::Pace::Display);
}

} // namespace bf::app
