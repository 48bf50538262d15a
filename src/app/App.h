#pragma once

#include <cstdint>
#include <string>

namespace bf::app {

/// What the command line asked for.
struct Options {
    std::string scene = "StartUp";
    std::string dataDir;
    std::string contentDir;
    std::string inputFile;
    std::string screenshot;
    int frames = 0;
    uint32_t seed = 0;
    int autoplayLevels = 0; ///< play this many levels with the bot (0: a person plays)
    bool headless = false;
    bool offscreen = false;
};

/// Parses the command line, sets the engine up and runs the game; returns the exit code.
int Main(int argc, char** argv);

} // namespace bf::app
