#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace bf {

/// `breakfort save show FILE [--key K]` prints the JSON inside a save file;
/// `breakfort save pack JSON_FILE FILE [--key K]` writes a save file from JSON.
/// `args` are the words after `save`; `--help` or `-h` prints the help on `out`. Returns 0 on success; a bad file or bad arguments give
/// a one-line reason on `err` and a non-zero result (1 bad input, 2 bad usage).
int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
/// The same on standard output and standard error.
int RunSaveTool(const std::vector<std::string>& args);
/// The one-line grammar of the save tool, for help texts.
const char* SaveToolUsage();

} // namespace bf
