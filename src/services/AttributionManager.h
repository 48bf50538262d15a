#pragma once

#include "engine/core/Behaviour.h"
#include "services/EventParameters.h"

#include <memory>
#include <string>

namespace bf {

class IDAsset;

/// Starts the attribution and social services and reports the game's analytics events to
/// both, with the version, the account identifier and the play time added.
class AttributionManager : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The live instance; set by the constructor, cleared when destroyed.
    static AttributionManager* mInstance;

    /// Version, attribution key and app identifier (the shared `config/IDAsset.json` when unset).
    std::shared_ptr<const IDAsset> mIDAsset;
    bool tokenSent = false;
    /// The launches of the day (preference "StartUp") as text.
    std::string mStartUpCount = "1";
    std::string gameId = "kavrimto";
    /// The account identifier, sent as "DeviceID"; a placeholder until the manager starts.
    std::string deviceUDID = cPlaceholderUDID;
    /// The running platform's name.
    std::string channel;
    /// The English name of the current culture.
    std::string Area;
    std::string version = "1.0.0";
    std::string svncode = "10344";
    std::string mVideoWhere;

    /// What `deviceUDID` holds before the manager starts.
    static constexpr const char* cPlaceholderUDID = "00000000-0000-0000-0000-000000000000";

    /// Becomes `mInstance`.
    AttributionManager();
    ~AttributionManager() override;
    void OnDestroy() override;
    /// Starts both services (before any behaviour of the scene starts).
    void Awake() override;
    /// Fills the event fields from the account and the launch counter.
    void Start() override;
    /// The back key sends the game to the background.
    void Update() override;

    /// Sends the event with the pairs of `addition` ("key:value,key:value") plus the three
    /// added keys to the attribution and the social service.
    void Tracking_RichEvent(const std::string& track_string, const std::string& addition);
    /// Sends the event to the social service only (skipped while it is not initialised).
    void Tracking_RichEvent_Social(const std::string& track_string, const EventParameters& map);
    /// Sets the platform, culture and account fields; marks the account's first start.
    void UpdateEventInfo();

    // Callbacks of the attribution service; each ignores its argument.
    void didReceiveConversionData(const std::string& conversionData) {}
    void didReceiveConversionDataWithError(const std::string& error) {}
    void onAppOpenAttribution(const std::string& attributionData) {}
    void onAppOpenAttributionFailure(const std::string& error) {}

    /// The pairs of an addition, in order: split at "," then at ":" (a second colon ends the value).
    static EventParameters ParseAddition(const std::string& addition);
    /// The running platform's name ("Android", "Linux"...).
    static std::string PlatformName();
    /// The English name of the culture of the environment's locale ("English (United States)").
    static std::string CultureName();
    /// The attribution service's start-up calls, in order.
    static void StartAttribution(const IDAsset& asset, const std::string& callbackObject);
    /// Sends the task to the background when the back key went down this frame.
    static void HandleBackKey();
};

} // namespace bf
