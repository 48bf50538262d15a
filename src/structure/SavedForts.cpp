#include "structure/SavedForts.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "structure/FortCode.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

namespace bf {
namespace {

// The number in "fort_0012.json"; -1 for any other name.
int Number(const std::string& name) {
    if (name.size() != 14 || !name.starts_with("fort_") || !name.ends_with(".json"))
        return -1;
    const std::string digits = name.substr(5, 4);
    return digits.find_first_not_of("0123456789") == std::string::npos ? std::stoi(digits) : -1;
}

// Fort files by number, oldest first.
std::vector<std::pair<int, std::string>> Files() {
    std::vector<std::pair<int, std::string>> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(SavedForts::Folder(), error))
        if (int number = Number(entry.path().filename().string()); number >= 0)
            files.emplace_back(number, entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::filesystem::path SavedForts::Folder() { return DataFolder::Path() / "forts"; }

std::string SavedForts::Save(const nlohmann::json& level) {
    FortCode::Encode(level); // refuses what would not play from a link either
    std::vector<std::pair<int, std::string>> files = Files();
    const int number = (files.empty() ? 0 : files.back().first + 1) % 10000;
    const std::string name = fmt::format("fort_{:04d}.json", number);
    std::filesystem::create_directories(Folder());
    AtomicFile::Write(Folder() / name, nlohmann::json({{"tested", true}, {"level", level}}).dump(1) + "\n");
    files.emplace_back(number, name);
    while (files.size() > static_cast<size_t>(cMaxForts)) {
        std::error_code error;
        std::filesystem::remove(Folder() / files.front().second, error);
        files.erase(files.begin());
    }
    return name;
}

std::vector<SavedForts::Entry> SavedForts::Load() {
    std::vector<Entry> forts;
    std::vector<std::pair<int, std::string>> files = Files();
    for (auto it = files.rbegin(); it != files.rend() && forts.size() < static_cast<size_t>(cMaxForts); ++it) {
        try {
            const nlohmann::json file = nlohmann::json::parse(AtomicFile::Read(Folder() / it->second, cMaxFileBytes));
            if (!file.is_object() || !file.contains("level"))
                throw std::runtime_error("it holds no \"level\"");
            FortCode::Encode(file["level"]);
            forts.push_back({it->second, file["level"]});
        } catch (const std::exception& e) {
            Log::Warning(fmt::format("saved fort {} is left out: {}", (Folder() / it->second).string(), e.what()));
        }
    }
    return forts;
}

} // namespace bf
