#pragma once

#include <nlohmann/ordered_map.hpp>

#include <string>

namespace bf {

/// The parameters of an analytics event: text keys to text values, kept in insertion order.
using EventParameters = nlohmann::ordered_map<std::string, std::string>;

} // namespace bf
