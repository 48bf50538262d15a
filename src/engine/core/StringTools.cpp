#include "engine/core/StringTools.h"

#include <fmt/format.h>

namespace bf {

std::string Trimmed(std::string_view text) {
    constexpr std::string_view cSpace = " \t\r\n\f\v";
    size_t first = text.find_first_not_of(cSpace);
    if (first == std::string_view::npos)
        return "";
    size_t last = text.find_last_not_of(cSpace);
    return std::string(text.substr(first, last - first + 1));
}

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (byte >= 0x20 && byte < 0x7f)
            out += c;
        else
            out += fmt::format("\\x{:02x}", byte);
    }
    return out;
}

} // namespace bf
