/*
 * Holds screenshot requests until the renderer takes them after drawing, and names files by local
 * time.
 */
#include "engine/render/ScreenshotQueue.h"

#include <fmt/chrono.h>

#include <algorithm>
#include <ctime>

namespace bf {

void ScreenshotQueue::Add(std::filesystem::path path, int superSize) {
    mRequests.push_back({std::move(path), std::max(1, superSize)});
}

std::vector<ScreenshotQueue::Request> ScreenshotQueue::Take() {
    std::vector<Request> taken;
    // Swapping with an empty vector hands the requests over without copying and leaves the queue
    // ready for new ones.
    taken.swap(mRequests);
    return taken;
}

std::string ScreenshotQueue::TimestampName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("Screenshot_{:%Y_%m_%d_%H_%M_%S}.png", local);
}

} // namespace bf
