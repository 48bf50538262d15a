#include "structure/FortPlay.h"

#include "data/Account.h"
#include "data/DailyStars.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/SceneFile.h"
#include "flow/MainUI.h"
#include "structure/StructureBuilder.h"
#include "structure/StructureLayout.h"
#include "ui/BattelPanel.h"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

namespace bf {
namespace {

// The level whose scene a fort is played in.
constexpr const char* cFortScene = "Level_01";
constexpr const char* cSceneName = "Fort";

struct State {
    FortPlay::Kind kind = FortPlay::Kind::None;
    std::string tag;
    std::vector<std::string> levelNames;
    std::function<void()> finished;
};

struct Day {
    std::string date;
    std::shared_ptr<const LevelDescription> fort;
};

Day& Kept() {
    static Day day;
    return day;
}

State& Current() {
    static State state;
    return state;
}

void Reload(MainUI& flow) {
    if (flow.mBattelPanel)
        flow.mBattelPanel->ReloadWithoutAd();
    else
        flow.Restart();
}

} // namespace

void FortPlay::RegisterScene(const LevelDescription& fort) {
    // The scene holds the battle rig, the ground and the camera every fort needs; only its
    // structure changes. The scene's build is still open here, so the structure has not been
    // built from its own description yet: it wakes with the fort's.
    SceneManager::RegisterBuilder(cSceneName, [fort](Scene& scene) {
        bool replaced = false;
        for (GameObject* root : SceneFile::Load(SceneFile::PathOfScene(cFortScene))->Build(scene))
            for (StructureBuilder* builder : root->GetComponentsInChildren<StructureBuilder>(true)) {
                builder->mLevel = fort;
                replaced = true;
            }
        if (!replaced)
            throw std::runtime_error(std::string("the scene ") + cFortScene + " has no structure to put a fort in");
    });
}

bool FortPlay::Play(const LevelDescription& fort, Kind kind, const std::string& tag, std::function<void()> finished) {
    MainUI* flow = MainUI::mInstance;
    if (flow == nullptr)
        return false;
    State& state = Current();
    if (state.kind == Kind::None)
        state.levelNames = flow->mLevelNames;
    state.kind = kind;
    state.tag = tag;
    state.finished = std::move(finished);
    RegisterScene(fort);
    Log::Info(fmt::format("fort: playing {} ({} blocks)", fort.title, fort.KeptLayout() ? fort.KeptLayout()->blocks.size() : 0));
    // Played as a replay is: every level number names the fort's scene, and the victory pays
    // nothing and leaves the saved level alone.
    flow->mLevelNames = {cSceneName};
    flow->mReplayLevel = 1;
    flow->mFortFinished = [] { Finish(); };
    Reload(*flow);
    return true;
}

void FortPlay::Finish(bool reload) {
    State& state = Current();
    if (state.kind == Kind::None)
        return;
    std::function<void()> finished = std::move(state.finished);
    if (MainUI* flow = MainUI::mInstance; flow != nullptr && !state.levelNames.empty()) {
        flow->mLevelNames = state.levelNames;
        flow->mReplayLevel = 0;
        flow->mFortFinished = nullptr;
        if (reload)
            Reload(*flow);
    }
    state = State();
    if (finished)
        finished();
}

void FortPlay::MarkDaily(const std::string& date) {
    Current().kind = Kind::Daily;
    Current().tag = date;
}

void FortPlay::Won(int stars) {
    const State& state = Current();
    if (state.kind != Kind::Daily || DataManager::mInstance == nullptr)
        return;
    const std::string key = std::string("Account.") + DailyStars::cKey;
    const std::string record = Account::Text(key);
    const std::string raised = DailyStars::Raised(record, state.tag, stars);
    if (raised != record)
        Account::Save(key, raised);
}

void FortPlay::KeepDaily(const std::string& date, std::shared_ptr<const LevelDescription> fort) { Kept() = {date, std::move(fort)}; }

std::shared_ptr<const LevelDescription> FortPlay::Daily(const std::string& date) {
    return Kept().date == date ? Kept().fort : nullptr;
}

FortPlay::Kind FortPlay::kind() { return Current().kind; }

const std::string& FortPlay::tag() { return Current().tag; }

void FortPlay::Reset() {
    Current() = State();
    Kept() = Day();
}

} // namespace bf
