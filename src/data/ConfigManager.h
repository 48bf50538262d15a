#pragma once

#include "data/CSVConverter.h"
#include "data/DataManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <vector>

namespace bf {

/// Runs the configuration steps at start-up and owns the one account save.
class ConfigManager : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The live instance; set by the constructor, cleared when destroyed.
    static ConfigManager* mInstance;

    /// Becomes `mInstance`.
    ConfigManager();
    ~ConfigManager() override;
    /// Clears `mInstance` when it is this one.
    void OnDestroy() override;

    /// Calls `OnLoadedConverter` on each converter, in order, before the first frame.
    void Awake() override;
    /// Saves the "Account" subtree to "Account.dat"; a refused write is logged and answered,
    /// never thrown, so play goes on.
    DataManager::SaveOutcome SaveAccount();

    /// The converters to run (set in the scene; the game's holds its `AccountConfig`).
    std::vector<Ref<CSVConverter>> mCSVConverterList;
};

} // namespace bf
