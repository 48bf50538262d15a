#include "shooting/ScreenshotName.h"

#include <array>

namespace bf {

std::string ScreenshotName(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y_%m_%d_%H_%M_%S", &local);
    return std::string("Screenshot_") + stamp.data() + ".png";
}

} // namespace bf
