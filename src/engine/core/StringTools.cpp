#include "engine/core/StringTools.h"

namespace bf {

std::string Trimmed(std::string_view text) {
    constexpr std::string_view cSpace = " \t\r\n\f\v";
    size_t first = text.find_first_not_of(cSpace);
    if (first == std::string_view::npos)
        return "";
    size_t last = text.find_last_not_of(cSpace);
    return std::string(text.substr(first, last - first + 1));
}

} // namespace bf
