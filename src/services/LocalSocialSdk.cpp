/*
 * Keeps the process's social service in a static slot, made on demand as a local one, and appends
 * each event under "social" through EventLines.
 */
#include "services/LocalSocialSdk.h"

#include "services/EventLines.h"

#include <nlohmann/json.hpp>

namespace bf {
namespace {

std::shared_ptr<SocialSdk>& SocialSlot() {
    static std::shared_ptr<SocialSdk> sdk;
    return sdk;
}

} // namespace

SocialSdk& SocialSdk::Instance() {
    if (!SocialSlot())
        SocialSlot() = std::make_shared<LocalSocialSdk>();
    return *SocialSlot();
}

void SocialSdk::SetInstance(std::shared_ptr<SocialSdk> sdk) { SocialSlot() = std::move(sdk); }

void LocalSocialSdk::LogAppEvent(const std::string& name, const float* valueToSum, const nlohmann::ordered_json& parameters) {
    nlohmann::ordered_json params = parameters;
    // A null pointer means no value, which differs from a value of 0. A given value replaces any
    // "valueToSum" already among the parameters.
    if (valueToSum != nullptr)
        params["valueToSum"] = *valueToSum;
    EventLines::Append("social", name, params);
}

} // namespace bf
