#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

namespace bf {

/// The ad formats of the house network.
enum class AdFormat { Banner, Interstitial, Rewarded };

/// Behaviour of the desktop house-ad network (`config/ads.json`): how slowly and how often
/// ads load, failures to inject, and how long full-screen ads run.
struct HouseAdSettings {
    /// Seconds from a request to its answer (initialisation and loads).
    float latencySeconds = 0.5f;
    /// Share of loads that fill, 0..1 (drawn from a generator seeded by `seed`).
    float fillRate = 1.0f;
    uint32_t seed = 1;
    /// The next this-many loads of each format fail.
    int failBannerLoads = 0;
    int failInterstitialLoads = 0;
    int failRewardedLoads = 0;
    /// The next this-many shows of each format fail to display.
    int failInterstitialDisplays = 0;
    int failRewardedDisplays = 0;
    /// Seconds before an interstitial's close button appears.
    float interstitialCloseDelay = 2.0f;
    /// Seconds of a rewarded video before its reward.
    float rewardedSeconds = 5.0f;

    /// Reads the fields of a JSON object ("failLoads": {"banner", "interstitial", "rewarded"},
    /// "failDisplays": {"interstitial", "rewarded"}); missing fields keep their defaults.
    /// Throws `std::runtime_error` naming `source` and the field for a bad value.
    static HouseAdSettings FromJson(const nlohmann::json& json, const std::string& source);
    /// Reads a file; a missing file gives the defaults. Throws as `FromJson`.
    static HouseAdSettings Load(const std::filesystem::path& path);
};

} // namespace bf
