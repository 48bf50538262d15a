#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace bf::app {

/// The seed the reference bot's levels are played on (the report and the levels test).
constexpr uint32_t cReferenceSeed = 1;

/// What the reference bot saw playing one level: single balls only, each aimed through the
/// real input path at the lowest standing block in sight.
struct LevelTrial {
    /// Seconds after a blast at which blocks left hanging are counted.
    static constexpr float cSettleSeconds = 3.0f;
    /// Seconds after the first blast within which the fastest block is measured.
    static constexpr float cThrowSeconds = 0.5f;

    std::string level;
    int blocks = 0;
    int groups = 0;
    int par = 0;
    /// Single balls fired until the bar was full; -1 when the level was lost.
    int shots = -1;
    /// Most locked blocks found off the ground with every supporter loose, 3 s after a shot.
    int floating = 0;
    /// Fastest block in m/s within 0.5 s of the first blast.
    float speed = 0.0f;

    bool won() const { return shots >= 0; }
    /// The report line: "Level_01 blocks=30 groups=3 par=1 shots=1 floating=0 speed=12.5".
    std::string Line() const;

    /// Plays the level scene `level` in the running engine (headless, fixed frames): loads it
    /// alone, then shoots until the bar is full or the single balls are spent.
    static LevelTrial Play(const std::string& level);
};

/// The bot's first shot at a level, watched: loads `level` alone in the running engine, fires
/// one single ball at the lowest block in sight; calls `watch(0)` before the shot and, from the
/// blast on, `watch(seconds since the blast)` after every frame for `LevelTrial::cSettleSeconds`.
/// Returns false when the level has nothing to aim at or the ball never blew up.
bool WatchFirstShot(const std::string& level, const std::function<void(float)>& watch);

/// The most one deliberate shot achieves in a level: from a fresh start, a single ball at the
/// most exposed block of each group in turn.
struct BestShot {
    std::string level;
    /// Candidate aims tried: one per group with a block in sight.
    int tried = 0;
    /// Largest share of the progress target one shot reached, capped at 1 (a win).
    float best = 0.0f;
    /// The group whose block was the best aim.
    std::string group;

    /// The report line: "Level_13 best_shot=0.41 tried=24 group=Keep_3".
    std::string Line() const;

    /// Reloads `level` once per candidate in the running engine (headless, fixed frames).
    static BestShot Find(const std::string& level);
};

} // namespace bf::app
