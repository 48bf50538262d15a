#pragma once

#include <string>
#include <string_view>

namespace bf {

/// The text without the white space (spaces, tabs, line breaks) at either end.
std::string Trimmed(std::string_view text);
/// The text safe to print on a terminal or in a log line: printable ASCII as it is, a
/// backslash as "\\", every other byte as "\xHH" (so "\x1b[2J" clears no screen).
std::string Escaped(std::string_view text);

} // namespace bf
