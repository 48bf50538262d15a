#include "app/LevelOverride.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/SceneFile.h"
#include "flow/MainUI.h"
#include "structure/FortPlay.h"

#include <cctype>
#include <stdexcept>

namespace bf::app {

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

void LevelOverride::RegisterFort(const LevelDescription& fort) { FortPlay::RegisterScene(fort); }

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
