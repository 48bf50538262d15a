#pragma once

#include "engine/core/Behaviour.h"

#include <memory>
#include <string>

namespace bf {

class IDAsset;

/// The simpler starter of the attribution service: off for the run when its key is empty,
/// with the older form of the event call.
class AttributionStarter : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The live instance; set by the constructor, cleared when destroyed.
    static AttributionStarter* mInstance;

    /// Version, attribution key and app identifier (the shared `config/IDAsset.json` when unset).
    std::shared_ptr<const IDAsset> mIDAsset;
    /// Attribution switch; cleared at start when the key is empty.
    bool mIsAttributionOn = true;
    bool mIsInit = false;
    /// The launches of the day (preference "StartUp") as text.
    std::string mStartUpCount = "1";
    /// The account identifier once initialised.
    std::string mAccountID;

    /// Becomes `mInstance`.
    AttributionStarter();
    ~AttributionStarter() override;
    void OnDestroy() override;
    /// Reads the launch counter, starts attribution (when it has a key) and the social service.
    void Start() override;
    /// The back key sends the game to the background.
    void Update() override;

    /// Starts the attribution service when it is on.
    void InitAttribution();
    /// Sends the event with the whole addition as one value, plus version, account, time and level.
    void Tracking_RichEvent(const std::string& track_string, const std::string& addition);
};

} // namespace bf
