#include "engine/platform/Preferences.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace bf {
namespace {

std::optional<nlohmann::json>& Cache() {
    static std::optional<nlohmann::json> cache;
    return cache;
}

nlohmann::json& Store() {
    auto& cache = Cache();
    if (cache)
        return *cache;
    cache = nlohmann::json::object();
    std::filesystem::path path = Preferences::FilePath();
    if (!std::filesystem::exists(path))
        return *cache;
    try {
        // Writing back a deeply nested value recurses once per level; refuse it while reading.
        bool tooDeep = false;
        nlohmann::json read = nlohmann::json::parse(AtomicFile::Read(path, Preferences::cMaxFileSize), [&tooDeep](int depth, auto, auto&) {
            tooDeep = tooDeep || depth > Preferences::cMaxNesting;
            return !tooDeep;
        });
        if (tooDeep)
            Log::Warningf("preferences {} are nested more than {} deep; starting afresh", path.string(),
                          Preferences::cMaxNesting);
        else if (read.is_object())
            cache = std::move(read);
        else
            Log::Warningf("preferences {} are not a JSON object; starting afresh", path.string());
    } catch (const std::exception& e) {
        Log::Warningf("preferences {} are unreadable ({}); starting afresh", path.string(), e.what());
    }
    return *cache;
}

void Save() {
    try {
        AtomicFile::Write(Preferences::FilePath(), Store().dump(2));
    } catch (const std::exception& e) {
        Log::Errorf("cannot save preferences: {}", e.what());
    }
}

} // namespace

std::filesystem::path Preferences::FilePath() { return DataFolder::Path() / "prefs.json"; }

std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
    auto& store = Store();
    auto it = store.find(key);
    return it != store.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int Preferences::GetInt(const std::string& key, int fallback) {
    auto& store = Store();
    auto it = store.find(key);
    return it != store.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    Store()[key] = value;
    Save();
}

void Preferences::SetInt(const std::string& key, int value) {
    Store()[key] = value;
    Save();
}

bool Preferences::HasKey(const std::string& key) { return Store().contains(key); }

void Preferences::DeleteKey(const std::string& key) {
    Store().erase(key);
    Save();
}

void Preferences::Reload() { Cache().reset(); }

} // namespace bf
