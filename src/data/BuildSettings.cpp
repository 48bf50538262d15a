#include "data/BuildSettings.h"

#include "engine/platform/ContentFolder.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace bf {

std::filesystem::path BuildSettings::FilePath() { return ContentFolder::Config() / "settings.json"; }

namespace {

// The settings as JSON, or null when there is no file.
nlohmann::json Settings(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object())
        throw std::runtime_error(path.string() + ": not a JSON object");
    return json;
}

} // namespace

int BuildSettings::GetWhole(const std::string& key, int fallback, int min, int max) {
    std::filesystem::path path = FilePath();
    nlohmann::json json = Settings(path);
    auto it = json.is_object() ? json.find(key) : json.end();
    if (!json.is_object() || it == json.end())
        return fallback;
    if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > max)
        throw std::runtime_error(path.string() + ": \"" + key + "\" is not a whole number from " + std::to_string(min) + " to " +
                                 std::to_string(max));
    return it->get<int>();
}

int BuildSettings::KeepReplays() { return GetWhole("keepReplays", cDefaultKeepReplays, 1, 1000); }

std::string BuildSettings::GetString(const std::string& key, const std::string& fallback) {
    std::filesystem::path path = FilePath();
    nlohmann::json json = Settings(path);
    if (!json.is_object())
        return fallback;
    auto it = json.find(key);
    if (it == json.end())
        return fallback;
    if (!it->is_string())
        throw std::runtime_error(path.string() + ": \"" + key + "\" is not a text");
    return it->get<std::string>();
}

std::string BuildSettings::SaveKey() { return GetString("saveKey", cDefaultSaveKey); }

std::string BuildSettings::PackageIdentifier() { return GetString("packageIdentifier"); }

} // namespace bf
