#pragma once

#include <string>
#include <vector>

namespace bf::app {

/// `breakfort levels report [--content-dir DIR] [--level NAME] [--best-shot]`: plays every level
/// headless with the reference bot and prints one line per level (with --best-shot, a second
/// line with the most one shot achieves) and a summary. Returns the exit code:
/// 1 when a level cannot be won or leaves a block hanging. `breakfort levels sheet FILE.png
/// [--level NAME] [--fall]` draws the levels' starts (or their first falls) into one PNG.
/// `breakfort levels code FILE` prints "fort code: CODE" for a level scene or description;
/// `breakfort levels daily [DATE]` the report line of the day's fort.
int RunLevelsReport(const std::vector<std::string>& args);

/// The level scenes of the content folder's scenes/ ("Level_01"...), sorted.
std::vector<std::string> LevelScenes();

} // namespace bf::app
