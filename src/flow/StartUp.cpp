#include "flow/StartUp.h"

#include "data/StringManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/TypeRegistry.h"

namespace bf {

void StartUp::Start() {
    Log::Info("path: " + DataFolder::Path().string());
    CountLaunch(LocalDate());
    SceneManager::LoadSceneAsync("LoadGame", LoadSceneMode::Single);
}

int StartUp::CountLaunch(const std::string& today) {
    std::string lastDay = Preferences::GetString("Today", "");
    int count = Preferences::GetInt("StartUp", 0);
    if (lastDay == today) {
        ++count;
    } else {
        Preferences::SetString("Today", today);
        count = 1;
    }
    Preferences::SetInt("StartUp", count);
    return count;
}

std::string StartUp::LocalDate() { return StringManager::getDateDayString(); }

void StartUp::RegisterType() {
    TypeRegistry::Register<StartUp>("StartUp");
}

} // namespace bf
