#pragma once

#include <functional>
#include <string>

namespace bf {

/// Small services of the operating system: opening links and leaving the foreground.
class Platform {
public:
    /// Hands a link to the system (the store app on Android, the default handler on
    /// desktop). Returns false when the system refused it. Logged either way.
    static bool OpenURL(const std::string& url);
    /// Minimises the game's window (the desktop form of moving the task to the back);
    /// nothing when there is no window.
    static void MinimizeWindow();
    /// Calls of `MinimizeWindow` in this process, with a window or without (tests count them).
    static long minimizeCount();

    /// Replaces the system for `OpenURL` (tests); null restores it.
    static void SetUrlHandler(std::function<bool(const std::string&)> handler);
    /// The last link handed to `OpenURL` in this run ("" when none).
    static const std::string& lastOpenedUrl();
};

} // namespace bf
