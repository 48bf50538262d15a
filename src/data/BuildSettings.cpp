#include "data/BuildSettings.h"

#include "engine/platform/ContentFolder.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace bf {

std::filesystem::path BuildSettings::FilePath() { return ContentFolder::Config() / "settings.json"; }

std::string BuildSettings::GetString(const std::string& key, const std::string& fallback) {
    std::filesystem::path path = FilePath();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fallback;
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object())
        throw std::runtime_error(path.string() + ": not a JSON object");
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
