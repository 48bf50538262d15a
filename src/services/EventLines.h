#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace bf {

/// The local analytics sink: each event becomes one JSON line (name, parameters, time) in a
/// file under `events/` in the data folder. Nothing leaves the machine.
class EventLines {
public:
    /// The file for a sink name: DataFolder::Path() / "events" / (name + ".jsonl").
    static std::filesystem::path FileOf(const std::string& sink);
    /// Appends {"name", "params", "time"} as one line; a failed write is logged, never thrown.
    static void Append(const std::string& sink, const std::string& name, const nlohmann::ordered_json& params);
    /// The events of a sink file in order (tests, tools); empty when there is none yet.
    static std::vector<nlohmann::ordered_json> Read(const std::string& sink);
    /// UTC wall-clock time as "yyyy-MM-ddTHH:mm:ss.fffZ".
    static std::string Now();
};

} // namespace bf
