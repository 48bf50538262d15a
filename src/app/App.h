#pragma once

#include "app/ReplayCode.h"
#include "engine/core/Engine.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace bf {
struct LevelDescription;
}

namespace bf::app {

class Autoplay;
class FrameStats;
class LevelOutcome;
class ShotLink;

/// What the command line asked for.
struct Options {
    std::string scene = "StartUp";
    std::string dataDir;
    std::string contentDir;
    std::string inputFile;
    std::string recordFile; ///< write the run's input here (`--record`)
    std::string screenshot;
    std::string victoryScreenshot; ///< with the bot: the last victory screen goes here
    int frames = 0;
    std::optional<uint32_t> seed; ///< none: seeded from the system's entropy
    int autoplayLevels = 0; ///< play this many levels with the bot (0: a person plays)
    bool headless = false;
    bool offscreen = false;
    std::array<int, 2> window{540, 960}; ///< window size in screen points (`--window 390x844`)
    bool verbose = false; ///< every log line on the terminal, not only warnings and errors
    bool stats = false; ///< print one `stats:` line at exit
    int poseTrace = 0; ///< log the blocks' pose checksum every this many frames of a level (0: never)
    std::shared_ptr<const LevelDescription> fort; ///< play this fort (`--fort CODE`), checked, in place of the levels
    bool share = false; ///< log `replay code: CODE` at the end of every level (`--share`)
    std::shared_ptr<const ReplayCode> replay; ///< play this level's input back (`--replay CODE`), checked
    /// The fort as a replay code names it (a fort code or a day), when `fort` is set.
    ReplayCode::LevelKind fortKind = ReplayCode::LevelKind::Fort;
    std::string fortName;
    std::optional<bool> sdlEvents; ///< read SDL's event queue (default: only with a window); tests inject events so
};

/// The game set up as the options say: folders, log, engine, subsystems, scene types and the
/// scene-file source. Tests build one to run the real start-up in process.
class Session {
public:
    explicit Session(const Options& options);
    ~Session();

    Engine& engine() { return *mEngine; }
    /// Loads the first scene and puts the bot in when asked; does not run frames. A level
    /// scene is played inside the whole game (start-up, main UI, HUD and screens).
    void Start();
    /// Runs frames until the game quits or the frame limit; then the exit screenshot.
    /// Returns the exit code: 1 when the bot did not finish or failed (a bot cut short by the
    /// frame limit reports FAILED).
    int Run();
    /// One frame of `Run`; false (and no frame) once the game quit or the frame limit is reached.
    bool Step();
    /// The end of `Run` after the last frame: bot summary, exit screenshot, stats; the exit code.
    int Finish();
    /// The seed the shared random generator started from.
    uint32_t seed() const { return mSeed; }
    /// The bot, when the options asked for one and `Start` ran.
    Autoplay* bot() const { return mBot; }
    /// The run's figures when the options asked for them, else null.
    FrameStats* stats() const { return mStats; }
    /// The shot links (a recorder, or the player of `--replay`), once `Start` ran.
    ShotLink* links() const { return mLinks; }
    /// The logger of level outcomes, once `Start` ran.
    LevelOutcome* outcomes() const { return mOutcomes; }

private:
    Options mOptions;
    std::unique_ptr<Engine> mEngine;
    Autoplay* mBot = nullptr;
    uint32_t mSeed = 0;
    FrameStats* mStats = nullptr;
    LevelOutcome* mOutcomes = nullptr;
    ShotLink* mLinks = nullptr;
    std::filesystem::path mScratchData; // a replay's own data folder, removed at the end
    int mFramesRun = 0;
};

/// Parses the command line, sets the engine up and runs the game; returns the exit code.
int Main(int argc, char** argv);

} // namespace bf::app
