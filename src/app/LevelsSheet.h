#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bf::app {

struct Options;

/// One picture of the contact sheet and the lines under it.
struct SheetCell {
    std::string title;
    std::string detail;
};

/// What `breakfort levels sheet` draws: the levels' start pictures side by side, each with its
/// title, par and best single-shot share under it; with `fall`, one row per level: the start
/// and the bot's first blast 0.25 s, 1 s and 3 s on.
struct LevelsSheet {
    /// Pictures per row of the start sheet.
    static constexpr int cColumns = 4;
    /// Seconds after the first blast that a fall row shows (the last within the bot's settling).
    static constexpr float cFallMoments[3] = {0.25f, 1.0f, 3.0f};

    /// Plays `levels` (best shots headless, pictures offscreen at the options' window size)
    /// and writes the sheet to `file`; throws std::runtime_error when nothing could be drawn.
    static void Write(const std::filesystem::path& file, const std::vector<std::string>& levels, const Options& options,
                      bool fall);
};

} // namespace bf::app
