#include "ui/LevelStars.h"

#include "data/Account.h"
#include "data/ConfigManager.h"
#include "data/DataManager.h"
#include "data/StarRecord.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "flow/LevelReferee.h"
#include "structure/FortPlay.h"
#include "structure/ModelContrller.h"
#include "ui/GameLinks.h"

#include <charconv>
#include <cstring>
#include <string>

namespace bf {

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
    const LevelReferee& referee = LevelReferee::Current();
    ModelContrller* model = ModelContrller::mInstance;
    if (!GameLinks::HasRig() || model == nullptr || !referee.HasStructure())
        return 0;
    const int stars = referee.Stars();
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
    FortPlay::Won(stars);
    return stars;
}

} // namespace bf
