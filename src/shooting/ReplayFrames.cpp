#include "shooting/ReplayFrames.h"

#include "engine/platform/AtomicFile.h"
#include "engine/render/PixelImage.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <limits>
#include <regex>
#include <system_error>
#include <utility>
#include <vector>

namespace bf {
namespace {

// The names this class gives: a stamp with an optional "_2"..., and the hidden staging
// folder of one. Nothing else under replays/ is ever removed.
const std::regex& ReplayName() {
    static const std::regex name(R"(\d{4}(_\d{2}){5}(_\d+)?)");
    return name;
}

const std::regex& StagingName() {
    static const std::regex name(R"(\.\d{4}(_\d{2}){5}(_\d+)?\.saving)");
    return name;
}

// A replay's age: its stamp, then the number of a later save in the same second (1 for none).
std::pair<std::string, long long> AgeOf(const std::filesystem::path& replay) {
    const std::string name = replay.filename().string();
    constexpr size_t stampLength = 19; // YYYY_MM_DD_HH_MM_SS
    long long number = 1;
    if (name.size() > stampLength) {
        const char* digits = name.data() + stampLength + 1;
        if (std::from_chars(digits, name.data() + name.size(), number).ec != std::errc{})
            number = std::numeric_limits<long long>::max(); // more digits than a count holds
    }
    return {name.substr(0, stampLength), number};
}

std::filesystem::path StagingFor(const std::filesystem::path& folder) {
    return folder.parent_path() / fmt::format(".{}.saving", folder.filename().string());
}

} // namespace

ReplayFrames::ReplayFrames(const std::filesystem::path& dataFolder, float seconds)
    : mDataFolder(dataFolder), mStamp(Stamp()), mFolder(NewFolder(dataFolder, mStamp)), mStaging(StagingFor(mFolder)),
      mSpacing(std::max(cMinSpacing, seconds / static_cast<float>(cMaxFrames - 1))) {}

ReplayFrames::~ReplayFrames() {
    if (mFinished)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(mStaging, ignored);
}

bool ReplayFrames::Due(float seconds) const {
    return mCount < cMaxFrames && seconds + 1e-4f >= mSpacing * static_cast<float>(mCount);
}

void ReplayFrames::Write(const PixelImage& image) {
    if (mCount == 0) {
        std::filesystem::remove_all(mStaging);
        std::filesystem::create_directories(mStaging);
    }
    image.WritePng(mStaging / fmt::format("frame_{:03}.png", mCount));
    ++mCount;
}

void ReplayFrames::Finish(int keep) {
    // Another save may have taken the name meanwhile.
    if (std::filesystem::exists(mFolder))
        mFolder = NewFolder(mDataFolder, mStamp);
    if (::rename(mStaging.c_str(), mFolder.c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot move the replay into " + mFolder.string());
    mFinished = true;
    AtomicFile::SyncPath(mFolder.parent_path(), true);
    Prune(mDataFolder, keep);
}

int ReplayFrames::Prune(const std::filesystem::path& dataFolder, int keep) {
    std::filesystem::path base = dataFolder / "replays";
    std::error_code error;
    std::vector<std::filesystem::path> replays;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        std::string name = entry.path().filename().string();
        if (!entry.is_directory(error))
            continue;
        if (std::regex_match(name, ReplayName()))
            replays.push_back(entry.path());
        else if (std::regex_match(name, StagingName()))
            std::filesystem::remove_all(entry.path(), error); // a save cut short by a crash
    }
    // The stamps sort as their times; "_2", "_3" ... "_10" after the one they follow.
    std::sort(replays.begin(), replays.end(), [](const auto& a, const auto& b) { return AgeOf(a) < AgeOf(b); });
    int removed = 0;
    for (size_t i = 0; i + static_cast<size_t>(std::max(keep, 0)) < replays.size(); ++i)
        if (std::filesystem::remove_all(replays[i], error) > 0 && !error)
            ++removed;
    return removed;
}

std::filesystem::path ReplayFrames::NewFolder(const std::filesystem::path& dataFolder, const std::string& stamp) {
    std::filesystem::path base = dataFolder / "replays";
    std::filesystem::path folder = base / stamp;
    for (int n = 2; std::filesystem::exists(folder) || std::filesystem::exists(StagingFor(folder)); ++n)
        folder = base / fmt::format("{}_{}", stamp, n);
    return folder;
}

std::string ReplayFrames::Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{:%Y_%m_%d_%H_%M_%S}", local);
}

} // namespace bf
