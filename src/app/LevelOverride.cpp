#include "app/LevelOverride.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/SceneFile.h"
#include "flow/MainUI.h"
#include "structure/StructureBuilder.h"

#include <cctype>
#include <stdexcept>

namespace bf::app {
namespace {

// The level whose scene a fort is played in.
constexpr const char* cFortScene = "Level_01";

} // namespace

bool LevelOverride::IsLevelScene(const std::string& name) {
    return name.size() == 8 && name.starts_with("Level_") && std::isdigit(static_cast<unsigned char>(name[6])) &&
           std::isdigit(static_cast<unsigned char>(name[7]));
}

LevelOverride& LevelOverride::Create(const std::string& scene) {
    GameObject* host = GameObject::Create("LevelOverride");
    SceneManager::DontDestroyOnLoad(host);
    auto* level = host->AddComponent<LevelOverride>();
    level->mScene = scene;
    // Before the flow controller's own frame: it picks the level scene at the end of the frame
    // it starts in.
    Engine::SetExecutionOrder<LevelOverride>(-10000);
    return *level;
}

void LevelOverride::RegisterFort(const LevelDescription& fort) {
    // The scene holds the battle rig, the ground and the camera every fort needs; only its
    // structure changes. The scene's build is still open here, so the structure has not been
    // built from its own description yet: it wakes with the fort's.
    SceneManager::RegisterBuilder("Fort", [fort](Scene& scene) {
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

LevelOverride& LevelOverride::CreateFort(const LevelDescription& fort) {
    RegisterFort(fort);
    return Create("Fort");
}

void LevelOverride::Update() {
    MainUI* flow = MainUI::mInstance;
    if (flow == nullptr)
        return;
    flow->mLevelNames = {mScene};
    Destroy(&gameObject());
}

} // namespace bf::app
