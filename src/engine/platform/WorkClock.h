#pragma once

namespace bf {

/// The clock that times a frame's work for `--stats`.
class WorkClock {
public:
    /// Milliseconds on this thread's CPU clock natively; in the browser, whose CPU clock does
    /// not advance, wall time on the page's monotonic clock (waits count there too).
    static double NowMs();
};

} // namespace bf
