#pragma once

#include <string>

namespace bf::app {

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

} // namespace bf::app
