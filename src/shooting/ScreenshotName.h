#pragma once

#include <ctime>
#include <string>

namespace bf {

/// "Screenshot_" + the local date and time as yyyy_MM_dd_HH_mm_ss + ".png": shots taken in
/// the same second share a name, and the later one replaces the earlier.
std::string ScreenshotName(std::time_t when);

} // namespace bf
