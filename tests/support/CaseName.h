#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace bf::test {

/// A table case's text as a test name gtest takes: letters and digits kept, "-" as "minus",
/// "+" as "plus", anything else as "_"; the empty text as "empty". Names stay the same from
/// run to run, unlike the printed bytes of a case.
inline std::string CaseName(std::string_view text) {
    if (text.empty())
        return "empty";
    std::string name;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (c == '-')
            name += "minus";
        else if (c == '+')
            name += "plus";
        else
            name += '_';
    }
    return name;
}

} // namespace bf::test
