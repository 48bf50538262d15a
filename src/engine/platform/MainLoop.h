#pragma once

#include <functional>

namespace bf {

/// Who drives the frames: a loop natively, the page's animation frames in the browser.
class MainLoop {
public:
    /// Calls `frame` until it returns false, then returns `finish()` as the exit code. In the
    /// browser each call is one animation frame: this returns at once (never to the caller's
    /// caller), so whatever the closures use must be owned by them; the page exits with the
    /// code when the game ends.
    static int Run(std::function<bool()> frame, std::function<int()> finish);
};

} // namespace bf
