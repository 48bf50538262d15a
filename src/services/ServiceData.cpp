/*
 * Finds the live DataManager and reads True/False switches from its item tree by key path.
 */
#include "services/ServiceData.h"

#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cctype>

namespace bf {

DataManager& ServiceData::Data() {
    if (DataManager::mInstance == nullptr)
        throw NullReferenceError("no DataManager in the scene");
    return *DataManager::mInstance;
}

bool ServiceData::ReadSwitch(const std::string& path, bool fallback) {
    DataItemPtr item = Data().getDataItemDeep(path);
    if (!item)
        return fallback;
    std::string text = item->mValue;
    // Lower-casing a copy keeps the stored spelling for the warning. Taking unsigned char matters
    // because tolower is undefined for negative values, which bytes above 127 can be as plain
    // char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    Log::Warningf("{} holds '{}', not True or False; using {}", path, item->mValue, SwitchText(fallback));
    return fallback;
}

} // namespace bf
