#pragma once

#include "services/SocialSdk.h"

namespace bf {

/// The desktop social service: each event is one line of `events/social.jsonl`.
class LocalSocialSdk : public SocialSdk {
public:
    void Init() override { mInitialized = true; }
    bool IsInitialized() const override { return mInitialized; }
    void LogAppEvent(const std::string& name, const float* valueToSum, const nlohmann::ordered_json& parameters) override;

private:
    bool mInitialized = false;
};

} // namespace bf
