#include "ui/LevelStars.h"

#include "data/ConfigManager.h"
#include "data/DataManager.h"
#include "data/StarRecord.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "shooting/TouchManager.h"
#include "structure/ModelContrller.h"
#include "structure/StructureBuilder.h"
#include "ui/Account.h"
#include "ui/GameLinks.h"

#include <charconv>
#include <cstring>
#include <string>

namespace bf {

int LevelStars::Earned(int shots, int par) {
    if (shots <= par)
        return 3;
    if (shots <= par + 2)
        return 2;
    return 1;
}

int LevelStars::SceneNumber(const char* sceneName) {
    const char* prefix = "Level_";
    const size_t length = std::strlen(prefix);
    if (std::strncmp(sceneName, prefix, length) != 0)
        return 0;
    const char* digits = sceneName + length;
    const char* end = digits + std::strlen(digits);
    int number = 0;
    auto [stop, error] = std::from_chars(digits, end, number);
    return error == std::errc() && stop == end && number > 0 ? number : 0;
}

int LevelStars::AwardThisLevel() {
    TouchManager* shots = GameLinks::Shots();
    ModelContrller* model = ModelContrller::mInstance;
    StructureBuilder* builder = model != nullptr ? model->GetComponent<StructureBuilder>() : nullptr;
    if (shots == nullptr || builder == nullptr)
        return 0;
    const int stars = Earned(shots->mShotsFired, builder->mLevel.par);
    const Scene* scene = model->gameObject().scene();
    const int number = scene != nullptr ? SceneNumber(scene->name().c_str()) : 0;
    // A level played without the account (a scene on its own) shows its stars and keeps none.
    if (number > 0 && DataManager::mInstance != nullptr && ConfigManager::mInstance != nullptr) {
        const std::string key = std::string("Account.") + StarRecord::cKey;
        const std::string record = Account::Text(key);
        const std::string raised = StarRecord::Raised(record, number, stars);
        if (raised != record)
            Account::Save(key, raised);
    }
    return stars;
}

} // namespace bf
