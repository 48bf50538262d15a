#pragma once

#include <string>
#include <string_view>

namespace bf {

/// The text without the white space (spaces, tabs, line breaks) at either end.
std::string Trimmed(std::string_view text);

} // namespace bf
