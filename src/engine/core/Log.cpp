#include "engine/core/Log.h"

#include <cstdio>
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

} // namespace

void Log::Write(Level level, std::string_view line) {
    LogState& s = State();
    std::string text = std::string(Prefix(level)) + std::string(line);
    std::lock_guard lock(s.mutex);
    if (level == Level::Error)
        ++s.errors;
    if (s.echo)
        std::fprintf(stderr, "%s\n", text.c_str());
    if (s.file.is_open()) {
        s.file << text << '\n';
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
