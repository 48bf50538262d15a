/*
 * Keeps the one attribution service of the process in a static slot and implements the local one,
 * which writes events through EventLines under "attribution". Callers reach the service through
 * Instance, and SetInstance swaps what they get.
 */
#include "services/LocalAttributionSdk.h"

#include "engine/core/Log.h"
#include "services/EventLines.h"

#include <nlohmann/json.hpp>

namespace bf {
namespace {

std::shared_ptr<AttributionSdk>& AttributionSlot() {
    static std::shared_ptr<AttributionSdk> sdk;
    return sdk;
}

} // namespace

AttributionSdk& AttributionSdk::Instance() {
    // The slot is filled on first use, and again after SetInstance was given null.
    if (!AttributionSlot())
        AttributionSlot() = std::make_shared<LocalAttributionSdk>();
    return *AttributionSlot();
}

void AttributionSdk::SetInstance(std::shared_ptr<AttributionSdk> sdk) { AttributionSlot() = std::move(sdk); }

void LocalAttributionSdk::Init(const std::string& key, const std::string& callbackObject) {
    mKey = key;
    mCallbackObject = callbackObject;
    // Init does not set the app id, so SetAppId must come first for the log line to show it.
    ++mInitCount;
    // The key stays out of the log: only whether one was given.
    Log::Infof("attribution: local sink started for app '{}' ({}), events to {}", mAppId,
               mKey.empty() ? "no developer key" : "developer key set", EventLines::FileOf("attribution").string());
}

void LocalAttributionSdk::SendRichEvent(const std::string& name, const EventParameters& parameters) {
    EventLines::Append("attribution", name, nlohmann::ordered_json(parameters));
}

} // namespace bf
