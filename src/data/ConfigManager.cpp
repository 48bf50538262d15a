/*
 * Runs the listed converters at Awake and passes account saves on to the live DataManager, which
 * must exist by then. The constructor publishes the instance, and both OnDestroy and the
 * destructor withdraw it.
 */
#include "data/ConfigManager.h"

#include "data/DataManager.h"
#include "engine/scene/TypeRegistry.h"

namespace bf {

ConfigManager* ConfigManager::mInstance = nullptr;

ConfigManager::ConfigManager() { mInstance = this; }

ConfigManager::~ConfigManager() {
    // A later instance may have taken the pointer over, so only its current holder clears it.
    if (mInstance == this)
        mInstance = nullptr;
}

void ConfigManager::OnDestroy() {
    if (mInstance == this)
        mInstance = nullptr;
}

void ConfigManager::Awake() {
    for (const Ref<CSVConverter>& converter : mCSVConverterList)
        if (converter)
            converter->OnLoadedConverter();
}

DataManager::SaveOutcome ConfigManager::SaveAccount() {
    if (DataManager::mInstance == nullptr)
        throw NullReferenceError("no DataManager instance to save the account");
    return DataManager::mInstance->SaveDataItem("Account", "Account.dat");
}

void ConfigManager::RegisterType() {
    TypeRegistry::Register<ConfigManager>("ConfigManager").Field("mCSVConverterList", &ConfigManager::mCSVConverterList);
}

} // namespace bf
