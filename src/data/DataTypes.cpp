#include "data/DataTypes.h"

#include "data/AccountConfig.h"
#include "data/CSVConverter.h"
#include "data/ConfigManager.h"
#include "data/DataManager.h"

namespace bf {

void RegisterDataTypes() {
    // The long-lived managers of the main UI scene (the data manager before the configuration manager).
    DataManager::RegisterType();
    CSVConverter::RegisterType();
    AccountConfig::RegisterType();
    ConfigManager::RegisterType();
}

} // namespace bf
