#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bf {

/// Screenshots asked for during a frame, taken once it is drawn (renderer-internal; no GL).
class ScreenshotQueue {
public:
    /// One picture asked for.
    struct Request {
        std::filesystem::path path; ///< PNG file to write
        int superSize = 1; ///< times the screen size
    };

    /// Queues a picture of the next drawn frame; a super size below 1 counts as 1.
    void Add(std::filesystem::path path, int superSize);
    /// The requests so far, in order; the queue is empty afterwards.
    std::vector<Request> Take();
    /// `Screenshot_<local date and time>.png`, the name of the F12 key's pictures.
    static std::string TimestampName();

private:
    std::vector<Request> mRequests;
};

} // namespace bf
