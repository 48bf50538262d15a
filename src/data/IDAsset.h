#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace bf {

/// Build-time configuration: version text, service keys and ad unit identifiers
/// (`config/IDAsset.json`).
class IDAsset {
public:
    /// Version text sent with tracking events.
    std::string mVersion = "1.0.0";
    /// Build code; not read by the game.
    std::string mCode = "1024";
    /// The app's identifier given to the attribution service.
    std::string mAndroidID;
    /// Not read.
    std::string mIOSID;
    /// The attribution service's key.
    std::string mAttributionKey;
    /// The ad mediation key.
    std::string mAdSdkKey;
    /// Banner ad unit.
    std::string mAndroidBannerID;
    /// Interstitial ad unit.
    std::string mAndroidInterID;
    /// Rewarded video ad unit.
    std::string mAndroidRWID;
    /// Not read.
    std::string mIOSBannerID;
    /// Not read.
    std::string mIOSInterID;
    /// Not read.
    std::string mIOSRWID;

    /// Fields from a JSON object; a missing field keeps its default. Throws `std::runtime_error`
    /// naming `source` and the field when a field is not a string or the value is no object.
    static IDAsset FromJson(const nlohmann::json& json, const std::string& source);
    /// Reads a JSON file; throws `std::runtime_error` naming the file when it cannot.
    static IDAsset Load(const std::filesystem::path& path);
    /// `Load`, or the defaults with a warning when the file does not exist.
    static IDAsset LoadOrDefaults(const std::filesystem::path& path);
    /// `config/IDAsset.json` of the content folder (`LoadOrDefaults`), read once and shared.
    static std::shared_ptr<const IDAsset> Config();
};

} // namespace bf
