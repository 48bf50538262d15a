#pragma once

#include "services/EventParameters.h"

#include <memory>
#include <string>

namespace bf {

/// The attribution service as the game calls it. The game relies on nothing coming back.
class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    /// The developer key; kept by the service, never logged.
    virtual void SetDeveloperKey(const std::string& key) = 0;
    virtual void RequestConversionData() = 0;
    virtual void ReportAppLaunch() = 0;
    virtual void SetAppId(const std::string& appId) = 0;
    /// Starts the service with the key and the name of the object that receives its callbacks.
    virtual void Init(const std::string& key, const std::string& callbackObject) = 0;
    /// Reports one event.
    virtual void SendRichEvent(const std::string& name, const EventParameters& parameters) = 0;

    /// The service of this run (a local one writing `events/attribution.jsonl` unless replaced).
    static AttributionSdk& Instance();
    /// Replaces the service (tests); null goes back to a fresh local one.
    static void SetInstance(std::shared_ptr<AttributionSdk> sdk);
};

} // namespace bf
