/*
 * Counts the launches of the current day in Preferences, then replaces the scene with LoadGame.
 * The count is written first because LoadGame reads the "StartUp" key to choose between the bar
 * and a black screen.
 */
#include "flow/StartUp.h"

#include "data/StringManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <limits>

namespace bf {

void StartUp::Start() {
    Log::Info("path: " + DataFolder::Path().string());
    CountLaunch(LocalDate());
    SceneManager::LoadSceneAsync("LoadGame", LoadSceneMode::Single);
}

// A stored 3 becomes 4 on the same day and 1 on another. A stored -5 becomes 1, so the result is
// at least 1.
int StartUp::CountLaunch(const std::string& today) {
    std::string lastDay = Preferences::GetString("Today", "");
    int count = Preferences::GetInt("StartUp", 0);
    if (lastDay == today) {
        // The file may hold any number: a broken count starts again, a huge one stays at the top.
        count = std::clamp(count, 0, std::numeric_limits<int>::max() - 1) + 1;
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
