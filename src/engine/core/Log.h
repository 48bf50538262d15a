#pragma once

#include <fmt/core.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

/// The engine's log: plain lines to standard error (from a chosen level up), appended with a
/// time stamp to a log file once one is set (every level).
class Log {
public:
    enum class Level { Info, Warning, Error };

    /// Writes one line at the given level.
    static void Write(Level level, std::string_view line);
    static void Info(std::string_view line) { Write(Level::Info, line); }
    static void Warning(std::string_view line) { Write(Level::Warning, line); }
    static void Error(std::string_view line) { Write(Level::Error, line); }

    template <typename... Args>
    static void Infof(fmt::format_string<Args...> f, Args&&... args) { Info(fmt::format(f, std::forward<Args>(args)...)); }
    template <typename... Args>
    static void Warningf(fmt::format_string<Args...> f, Args&&... args) { Warning(fmt::format(f, std::forward<Args>(args)...)); }
    template <typename... Args>
    static void Errorf(fmt::format_string<Args...> f, Args&&... args) { Error(fmt::format(f, std::forward<Args>(args)...)); }

    /// Appends every later line to this file (empty path: no file).
    static void SetFile(const std::filesystem::path& path);
    /// Turns the standard-error copy on or off (tests keep it quiet).
    static void SetEcho(bool echo);
    /// The least level copied to standard error (Info: every line).
    static void SetEchoLevel(Level level);
    /// The lines written so far (the most recent few thousand), for tests and diagnostics.
    static std::vector<std::string> History();
    /// Forgets the kept lines.
    static void ClearHistory();
    /// Error lines written since start (or since the last `ClearHistory`).
    static int ErrorCount();
    /// True when some kept line contains the text.
    static bool Contains(std::string_view text);
};

} // namespace bf
