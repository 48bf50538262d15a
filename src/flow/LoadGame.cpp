#include "flow/LoadGame.h"

#include "data/Account.h"
#include "engine/core/GameObject.h"
#include "engine/core/Require.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "flow/LoadingUI.h"

namespace bf {

void LoadGame::Start() {
    LoadingUI& loading = Require(LoadingUI::mInstance, "LoadingUI");
    loading.UpdatePercent(0.0f);
    loading.mLoadingRoot->SetActive(true);
    loading.mLoadUISpeed = mLoadUISpeed;
    loading.UpdateLoadUIProgress(0.99f);
    SceneManager::LoadSceneAsync("MainUI", LoadSceneMode::Additive);

    // Opened without the start-up scene: no bar, a black screen until the main UI takes over.
    if (Preferences::GetInt("StartUp", 0) != 0)
        return;
    loading.mLoadingRoot->SetActive(false);
    loading.mLoadingBG->gameObject().SetActive(true);
    loading.mLoadingBG->color = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
}

void LoadGame::RegisterType() {
    TypeRegistry::Register<LoadGame>("LoadGame").Field("mLoadUISpeed", &LoadGame::mLoadUISpeed);
}

} // namespace bf
