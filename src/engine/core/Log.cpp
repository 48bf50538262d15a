#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <fstream>
#include <mutex>

namespace bf {
namespace {

constexpr size_t cMaxKeptLines = 4096;

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool echo = true;
    Log::Level echoLevel = Log::Level::Info;
    std::deque<std::string> kept;
    int errors = 0;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(Log::Level level) {
    switch (level) {
    case Log::Level::Warning: return "warning: ";
    case Log::Level::Error: return "error: ";
    default: return "";
    }
}

// Local time with milliseconds, "2024-05-01 13:45:07.250".
std::string Stamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    int millis = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[40];
    size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(buffer + n, sizeof buffer - n, ".%03d", millis);
    return buffer;
}

} // namespace

void Log::Write(Level level, std::string_view line) {
    LogState& s = State();
    std::string text = std::string(Prefix(level)) + std::string(line);
    std::lock_guard lock(s.mutex);
    if (level == Level::Error)
        ++s.errors;
    if (s.echo && level >= s.echoLevel)
        std::fprintf(stderr, "%s\n", text.c_str());
    if (s.file.is_open()) {
        s.file << Stamp() << ' ' << text << '\n';
        s.file.flush();
    }
    s.kept.push_back(std::move(text));
    if (s.kept.size() > cMaxKeptLines)
        s.kept.pop_front();
}

void Log::SetFile(const std::filesystem::path& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
    if (!path.empty())
        s.file.open(path, std::ios::app);
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

void Log::SetEchoLevel(Level level) {
    std::lock_guard lock(State().mutex);
    State().echoLevel = level;
}

std::vector<std::string> Log::History() {
    std::lock_guard lock(State().mutex);
    return {State().kept.begin(), State().kept.end()};
}

void Log::ClearHistory() {
    std::lock_guard lock(State().mutex);
    State().kept.clear();
    State().errors = 0;
}

int Log::ErrorCount() {
    std::lock_guard lock(State().mutex);
    return State().errors;
}

bool Log::Contains(std::string_view text) {
    std::lock_guard lock(State().mutex);
    for (const std::string& line : State().kept)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace bf
