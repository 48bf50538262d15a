/*
 * Reads ad settings from JSON and checks each value before it is used. Load parses the file and
 * hands the result to FromJson, which starts from default settings and overwrites a field only
 * when its key is present and its value passes. The helpers share the error format of source,
 * field path and reason. A bad value throws, so a caller gets complete settings or an exception,
 * never a partly read set. Keys that are not looked up are ignored.
 */
#include "services/HouseAdSettings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace bf {
namespace {

[[noreturn]] void Fail(const std::string& source, const std::string& field, const std::string& what) {
    throw std::runtime_error(source + ": " + field + " " + what);
}

void ReadFloat(const nlohmann::json& json, const char* key, float& out, float min, float max, const std::string& source,
               const std::string& path) {
    if (!json.contains(key))
        return;
    const auto& value = json[key];
    if (!value.is_number())
        Fail(source, path + key, "must be a number");
    float v = value.get<float>();
    // The negated test also refuses NaN, for which both comparisons are false. Both bounds are
    // allowed.
    if (!(v >= min && v <= max))
        Fail(source, path + key, "must be between " + std::to_string(min) + " and " + std::to_string(max));
    out = v;
}

void ReadCount(const nlohmann::json& json, const char* key, int& out, const std::string& source, const std::string& path) {
    if (!json.contains(key))
        return;
    const auto& value = json[key];
    // The range is tested in 64 bits before narrowing, so a huge number cannot wrap into a valid
    // int. A value written as 2.0 is refused, because the parser stores it as a float.
    if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 1000000)
        Fail(source, path + key, "must be a whole number of at least 0");
    out = value.get<int>();
}

const nlohmann::json& Group(const nlohmann::json& json, const char* key, const std::string& source) {
    // Static because a reference to it is returned. With no such group, the reads that follow find
    // no key and leave the defaults.
    static const nlohmann::json empty = nlohmann::json::object();
    if (!json.contains(key))
        return empty;
    if (!json[key].is_object())
        Fail(source, key, "must be an object");
    return json[key];
}

} // namespace

HouseAdSettings HouseAdSettings::FromJson(const nlohmann::json& json, const std::string& source) {
    if (!json.is_object())
        throw std::runtime_error(source + ": expected a JSON object");
    HouseAdSettings s;
    ReadFloat(json, "latencySeconds", s.latencySeconds, 0.0f, 60.0f, source, "");
    ReadFloat(json, "fillRate", s.fillRate, 0.0f, 1.0f, source, "");
    if (json.contains("seed")) {
        if (!json["seed"].is_number_unsigned())
            Fail(source, "seed", "must be a whole number of at least 0");
        s.seed = json["seed"].get<uint32_t>();
    }
    const auto& loads = Group(json, "failLoads", source);
    // The last argument prefixes the key in errors, so a bad value here is reported as
    // "failLoads.banner".
    ReadCount(loads, "banner", s.failBannerLoads, source, "failLoads.");
    ReadCount(loads, "interstitial", s.failInterstitialLoads, source, "failLoads.");
    ReadCount(loads, "rewarded", s.failRewardedLoads, source, "failLoads.");
    const auto& displays = Group(json, "failDisplays", source);
    ReadCount(displays, "interstitial", s.failInterstitialDisplays, source, "failDisplays.");
    ReadCount(displays, "rewarded", s.failRewardedDisplays, source, "failDisplays.");
    ReadFloat(json, "interstitialCloseDelay", s.interstitialCloseDelay, 0.0f, 600.0f, source, "");
    ReadFloat(json, "rewardedSeconds", s.rewardedSeconds, 0.0f, 600.0f, source, "");
    return s;
}

HouseAdSettings HouseAdSettings::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return HouseAdSettings{};
    // The false turns parse exceptions off. Bad text then yields a discarded value, which is
    // reported below with the file's path.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded())
        throw std::runtime_error(path.string() + ": not valid JSON");
    return FromJson(json, path.string());
}

} // namespace bf
