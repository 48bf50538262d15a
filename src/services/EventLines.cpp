/*
 * Stores analytics events as JSON lines, one file per sink, and reads them back. Append builds the
 * whole line in memory, stamps it with Now and adds it to the end of the file that FileOf names;
 * Read walks the same file from the top. Text that is not valid UTF-8 is written with replacement
 * characters instead of raising an exception.
 */
#include "services/EventLines.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <fstream>
#include <system_error>

namespace bf {

std::filesystem::path EventLines::FileOf(const std::string& sink) { return DataFolder::Path() / "events" / (sink + ".jsonl"); }

void EventLines::Append(const std::string& sink, const std::string& name, const nlohmann::ordered_json& params) {
    nlohmann::ordered_json line;
    line["name"] = name;
    line["params"] = params;
    line["time"] = Now();
    std::filesystem::path path = FileOf(sink);
    std::error_code ec;
    // The error code keeps this from throwing; if the folder is missing, the stream fails to open
    // and the check below logs it.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // One write per line, so a crash leaves at most a torn last line, never a mixed one.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing first lets errors from buffered data show in the stream state tested next.
    out.flush();
    if (!out)
        Log::Warningf("events: could not append to {}", path.string());
}

std::vector<nlohmann::ordered_json> EventLines::Read(const std::string& sink) {
    std::vector<nlohmann::ordered_json> events;
    std::ifstream in(FileOf(sink), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        // With exceptions off, a malformed line yields a discarded value and is skipped.
        auto event = nlohmann::ordered_json::parse(line, nullptr, false);
        if (!event.is_discarded())
            events.push_back(std::move(event));
    }
    return events;
}

std::string EventLines::Now() {
    using namespace std::chrono;
    // One clock reading feeds both parts, so seconds and milliseconds belong together; a remainder
    // of 42 prints as ".042Z".
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{}.{:03}Z", text, millis);
}

} // namespace bf
