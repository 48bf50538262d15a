#include "app/ShotLink.h"

#include "app/LevelOutcome.h"
#include "data/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PageLink.h"
#include "shooting/PlayerControl.h"
#include "shooting/ReplayFrames.h"
#include "ui/SaveNotice.h"
#include "ui/WinPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace bf::app {
namespace {

constexpr const char* cListener = "share";
constexpr const char* cSharedFolder = "shared";
// The band a replay from a link plays under.
constexpr const char* cBand = "HomePanel/LinkReplay";

int Frame() { return Engine::Current().frameCount(); }

// Game seconds a replay waits for its level to load.
constexpr float cMaxStartSeconds = 60.0f;
// Events kept of one level: far more than a code can hold (two bytes each at least), so a
// level left running for hours takes no more memory than this.
constexpr size_t cMaxEvents = ReplayCode::cMaxLength;

ShotLink& CreateOn(LevelOutcome& outcomes) {
    GameObject* host = GameObject::Create("ShotLink");
    SceneManager::DontDestroyOnLoad(host);
    auto* link = host->AddComponent<ShotLink>();
    ShotLink::mInstance = link;
    outcomes.mOnBegin = [] {
        if (ShotLink::mInstance != nullptr)
            ShotLink::mInstance->OnBegin();
    };
    outcomes.mOnEnd = [](const std::string& line) {
        if (ShotLink::mInstance != nullptr)
            ShotLink::mInstance->OnEnd(line);
    };
    return *link;
}

} // namespace

ShotLink* ShotLink::mInstance = nullptr;

ShotLink& ShotLink::CreateRecorder(LevelOutcome& outcomes, uint32_t seed, Level fort, bool share) {
    ShotLink& link = CreateOn(outcomes);
    link.mOutcomes = &outcomes;
    link.mSeed = seed;
    link.mFort = std::move(fort);
    link.mShareAtEnd = share;
    InputFeed::SetListener(cListener, [](const ScriptedEvent& event) {
        ShotLink* self = ShotLink::mInstance;
        if (self == nullptr || !self->mInLevel)
            return;
        if (self->mEvents.size() < cMaxEvents)
            self->mEvents.push_back({Frame() - self->mBeginFrame, event});
        else
            self->mOverflow = true;
    });
    WinPanel::sOnShare = [] {
        if (ShotLink::mInstance != nullptr)
            ShotLink::mInstance->Share();
    };
    return link;
}

ShotLink& ShotLink::CreatePlayer(LevelOutcome& outcomes, const ReplayCode& code) {
    ShotLink& link = CreateOn(outcomes);
    link.mOutcomes = &outcomes;
    link.mPlayer = std::make_unique<ReplayCode>(code);
    return link;
}

void ShotLink::OnDestroy() {
    if (mInstance != this)
        return;
    mInstance = nullptr;
    InputFeed::SetListener(cListener, {});
    WinPanel::sOnShare = {};
    if (mOutcomes != nullptr) {
        mOutcomes->mOnBegin = {};
        mOutcomes->mOnEnd = {};
    }
}

void ShotLink::OnBegin() {
    PlayerControl* rig = PlayerControl::mInstance;
    const Scene* scene = rig != nullptr ? rig->gameObject().scene() : nullptr;
    mScene = scene != nullptr ? scene->name() : std::string();
    mBeginFrame = Frame();
    mScreen = Input::screenSize();
    PhysicsWorld* world = rig != nullptr ? &PhysicsWorld::Of(rig->gameObject()) : nullptr;
    mStepPhase = world != nullptr ? world->clockPhase() : 0.0;
    mEvents.clear();
    mOverflow = false;
    if (!mPlayer) {
        mInLevel = true;
        return;
    }
    // A code holds one level: the run ends with it.
    if (mPlayedLevel)
        return;
    mPlayedLevel = true;
    mInLevel = true;
    // The level took its own number of frames to load: its steps fall as they did when played.
    if (world != nullptr)
        world->SetClockPhase(mPlayer->stepPhase);
    // On another screen the positions keep their place on it; only a screen of the same size
    // (the run takes the code's window) plays the very same shots.
    glm::vec2 played(static_cast<float>(mPlayer->screenWidth), static_cast<float>(mPlayer->screenHeight));
    glm::vec2 scale = glm::vec2(mScreen) / played;
    if (mScreen != glm::ivec2(mPlayer->screenWidth, mPlayer->screenHeight))
        Log::Warningf("replay: the code was played on a {}x{} screen, this one is {}x{}: its shots may land elsewhere",
                      mPlayer->screenWidth, mPlayer->screenHeight, mScreen.x, mScreen.y);
    for (ReplayCode::Event e : mPlayer->events) {
        if (mScreen != glm::ivec2(mPlayer->screenWidth, mPlayer->screenHeight))
            e.event.position *= scale;
        ScriptedInput::Add(mBeginFrame + e.frame, e.event);
    }
    ShowBand(true);
    Log::Infof("replay: {} events over {} frames of {}, seed {}", mPlayer->events.size(), mPlayer->frames, mPlayer->level,
               mPlayer->seed);
}

void ShotLink::OnEnd(const std::string&) {
    if (mPlayer) {
        if (mInLevel) {
            mInLevel = false;
            ShowBand(false);
            Engine::Current().Quit();
        }
        return;
    }
    if (!mInLevel)
        return;
    if (mShareAtEnd) {
        try {
            Log::Info("replay code: " + MakeCode(Frame()).Encode());
        } catch (const ReplayCodeError& e) {
            Log::Warningf("no replay code for this level: {}", e.what());
        }
    }
    mInLevel = false;
    mEvents.clear();
}

void ShotLink::Update() {
    if (!mPlayer)
        return;
    // A level that never comes would leave a window with nothing to watch.
    if (!mPlayedLevel && Time::time() > cMaxStartSeconds) {
        Log::Errorf("replay: the level {} did not start within {:.0f} s", mPlayer->level, cMaxStartSeconds);
        mPlayedLevel = true;
        mFailed = true;
        Engine::Current().Quit();
        return;
    }
    if (!mInLevel)
        return;
    // A level that ended with the run ends here too; the run's end writes its outcome line.
    if (Frame() >= mBeginFrame + mPlayer->frames) {
        mInLevel = false;
        Engine::Current().Quit();
    }
}

ReplayCode ShotLink::MakeCode(int endFrame) const {
    if (mOverflow)
        throw ReplayCodeError(fmt::format("the level's input is too long for a replay code (more than {} events)", cMaxEvents));
    ReplayCode code;
    code.gameVersion = ReplayCode::ThisGameVersion();
    if (mScene == "Fort") {
        code.levelKind = mFort.kind;
        code.level = mFort.name;
    } else {
        code.levelKind = ReplayCode::LevelKind::Scene;
        code.level = mScene;
    }
    code.seed = mSeed;
    code.screenWidth = mScreen.x;
    code.screenHeight = mScreen.y;
    code.stepPhase = mStepPhase;
    code.frames = std::max(0, endFrame - mBeginFrame);
    code.events = mEvents;
    return code;
}

std::string ShotLink::CodeNow() const {
    if (mPlayer || !mInLevel)
        return {};
    try {
        return MakeCode(Frame()).Encode();
    } catch (const ReplayCodeError& e) {
        Log::Warningf("no replay code for this level: {}", e.what());
        return {};
    }
}

std::filesystem::path ShotLink::Keep(const std::filesystem::path& dataFolder, const std::string& code, int keep) {
    std::filesystem::path folder = dataFolder / cSharedFolder;
    std::filesystem::create_directories(folder);
    std::string stamp = ReplayFrames::Stamp();
    std::filesystem::path file = folder / (stamp + ".txt");
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / fmt::format("{}_{}.txt", stamp, n);
    AtomicFile::Write(file, "replay code: " + code + "\n");
    // Oldest first by name: the stamps sort as the times do.
    std::vector<std::filesystem::path> codes;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            codes.push_back(entry.path());
    std::sort(codes.begin(), codes.end());
    for (size_t i = 0; i + static_cast<size_t>(keep) < codes.size(); ++i) {
        std::error_code ignored;
        std::filesystem::remove(codes[i], ignored);
    }
    return file;
}

void ShotLink::Share() {
    std::string code = CodeNow();
    if (code.empty()) {
        SaveNotice::Show("Nothing to share yet");
        return;
    }
    std::string line = "replay code: " + code;
    Log::Info(line);
    if (PageLink::Available()) {
        SaveNotice::Show(PageLink::CopyWithQuery("?replay=" + code) ? "Link copied" : "Link not copied");
        return;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    try {
        std::filesystem::path file = Keep(DataFolder::Path(), code, BuildSettings::KeepReplays());
        Log::Infof("replay code written to {}", file.string());
        SaveNotice::Show("Replay code saved in shared/");
    } catch (const std::exception& e) {
        Log::Warningf("replay code not saved: {}", e.what());
        SaveNotice::Show(std::string("Replay code not saved: ") + e.what());
    }
}

void ShotLink::ShowBand(bool shown) {
    GameObject* canvas = GameObject::Find("MainUI");
    if (Transform* band = canvas != nullptr ? canvas->transform().Find(cBand) : nullptr)
        band->gameObject().SetActive(shown);
}

} // namespace bf::app
