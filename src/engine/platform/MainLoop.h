#pragma once

#include <functional>

namespace bf {

/// Who drives the frames: a loop natively, the page's animation frames in the browser.
class MainLoop {
public:
    /// Display: frames follow the screen (the browser's animation frames). Free: one after
    /// another as fast as they come (headless runs, which show nothing).
    enum class Pace { Display, Free };

    /// Calls `frame` until it returns false, then returns `finish()` as the exit code. In the
    /// browser each call is one animation frame (with Free, one turn of the page's event loop):
    /// this returns at once (never to the caller's caller), so whatever the closures use must
    /// be owned by them; the page exits with the code when the game ends. Natively the frames
    /// pace themselves either way (the window's swap).
    static int Run(std::function<bool()> frame, std::function<int()> finish, Pace pace = Pace::Display);
};

} // namespace bf
