#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace bf {

/// The social service's event reporting as the game calls it.
class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual void Init() = 0;
    virtual bool IsInitialized() const = 0;
    /// Logs an app event: a name, an optional value to sum (the game passes none) and parameters.
    virtual void LogAppEvent(const std::string& name, const float* valueToSum, const nlohmann::ordered_json& parameters) = 0;

    /// The service's standard description parameter.
    static constexpr const char* cDescription = "fb_description";
    /// The service of this run (a local one writing `events/social.jsonl` unless replaced).
    static SocialSdk& Instance();
    /// Replaces the service (tests); null goes back to a fresh local one.
    static void SetInstance(std::shared_ptr<SocialSdk> sdk);
};

} // namespace bf
