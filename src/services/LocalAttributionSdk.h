#pragma once

#include "services/AttributionSdk.h"

namespace bf {

/// The desktop attribution service: each event is one line of `events/attribution.jsonl`.
class LocalAttributionSdk : public AttributionSdk {
public:
    void SetDeveloperKey(const std::string& key) override { mKey = key; }
    void RequestConversionData() override { ++mConversionRequests; }
    void ReportAppLaunch() override { ++mLaunches; }
    void SetAppId(const std::string& appId) override { mAppId = appId; }
    void Init(const std::string& key, const std::string& callbackObject) override;
    void SendRichEvent(const std::string& name, const EventParameters& parameters) override;

    bool initialized() const { return mInitCount > 0; }
    /// Times `Init` ran (twice when both starters are in the scene).
    int initCount() const { return mInitCount; }
    int launches() const { return mLaunches; }
    const std::string& appId() const { return mAppId; }
    bool hasKey() const { return !mKey.empty(); }

private:
    std::string mKey;
    std::string mAppId;
    std::string mCallbackObject;
    int mConversionRequests = 0;
    int mLaunches = 0;
    int mInitCount = 0;
};

} // namespace bf
