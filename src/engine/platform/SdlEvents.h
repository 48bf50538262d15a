#pragma once

#include <functional>

union SDL_Event;

namespace bf {

/// The one place that polls SDL's event queue; the window and the input system listen here.
class SdlEvents {
public:
    using Listener = std::function<void(const SDL_Event&)>;

    /// Registers a listener; returns an id for `RemoveListener`.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    /// Polls every pending SDL event and hands each to every listener, in registration order.
    static void Pump();
    /// Hands one event to the listeners (tests, synthetic events).
    static void Dispatch(const SDL_Event& event);
};

} // namespace bf
