#include "shooting/ReplayFrames.h"

#include "engine/render/PixelImage.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <ctime>

namespace bf {

ReplayFrames::ReplayFrames(const std::filesystem::path& dataFolder, float seconds)
    : mFolder(NewFolder(dataFolder, Stamp())), mSpacing(std::max(cMinSpacing, seconds / static_cast<float>(cMaxFrames - 1))) {}

bool ReplayFrames::Due(float seconds) const {
    return mCount < cMaxFrames && seconds + 1e-4f >= mSpacing * static_cast<float>(mCount);
}

void ReplayFrames::Write(const PixelImage& image) {
    if (mCount == 0)
        std::filesystem::create_directories(mFolder);
    image.WritePng(mFolder / fmt::format("frame_{:03}.png", mCount));
    ++mCount;
}

std::filesystem::path ReplayFrames::NewFolder(const std::filesystem::path& dataFolder, const std::string& stamp) {
    std::filesystem::path base = dataFolder / "replays";
    std::filesystem::path folder = base / stamp;
    for (int n = 2; std::filesystem::exists(folder); ++n)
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
