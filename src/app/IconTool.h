#pragma once

#include <string>
#include <vector>

namespace bf::app {

/// `breakfort icon SIZE FILE.png [--maskable]`: writes the game's icon, SIZE pixels square, as
/// a PNG (the build makes the desktop's and the web app's icons with it). Returns the exit
/// code: 0 written, 1 the file could not be written, 2 bad usage.
int RunIconTool(const std::vector<std::string>& args);

} // namespace bf::app
