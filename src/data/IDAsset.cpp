/*
 * Fills a configuration record from a JSON object of texts and shares one read-only copy with its
 * callers. Config triggers the load at its first call, LoadOrDefaults decides whether there is a
 * file, Load parses it, and FromJson checks and copies the fields. A missing file gives the
 * defaults with a warning, while a broken one throws.
 */
#include "data/IDAsset.h"

#include "engine/core/Log.h"
#include "engine/platform/ContentFolder.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace bf {

IDAsset IDAsset::FromJson(const nlohmann::json& json, const std::string& source) {
    if (!json.is_object())
        throw std::runtime_error(source + ": the IDAsset is not a JSON object");
    IDAsset asset;
    // An absent field keeps the default the new asset came with; a number or null throws and names
    // the field, as in "/mCode is not a text".
    auto read = [&](const char* name, std::string& field) {
        auto it = json.find(name);
        if (it == json.end())
            return;
        if (!it->is_string())
            throw std::runtime_error(source + ": /" + name + " is not a text");
        field = it->get<std::string>();
    };
    read("mVersion", asset.mVersion);
    read("mCode", asset.mCode);
    read("mAndroidID", asset.mAndroidID);
    read("mIOSID", asset.mIOSID);
    read("mAttributionKey", asset.mAttributionKey);
    read("mAdSdkKey", asset.mAdSdkKey);
    read("mAndroidBannerID", asset.mAndroidBannerID);
    read("mAndroidInterID", asset.mAndroidInterID);
    read("mAndroidRWID", asset.mAndroidRWID);
    read("mIOSBannerID", asset.mIOSBannerID);
    read("mIOSInterID", asset.mIOSInterID);
    read("mIOSRWID", asset.mIOSRWID);
    return asset;
}

IDAsset IDAsset::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
    return FromJson(json, path.string());
}

IDAsset IDAsset::LoadOrDefaults(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        Log::Warningf("{} is missing; the configuration asset keeps its defaults", path.string());
        return IDAsset();
    }
    return Load(path);
}

std::shared_ptr<const IDAsset> IDAsset::Config() {
    // Built once, even when threads race for the first call. If loading throws, it stays unset and
    // the next call tries again.
    static std::shared_ptr<const IDAsset> asset =
        std::make_shared<const IDAsset>(LoadOrDefaults(ContentFolder::Config() / "IDAsset.json"));
    return asset;
}

} // namespace bf
