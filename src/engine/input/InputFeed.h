#pragma once

#include "engine/input/ScriptedInput.h"

#include <functional>

namespace bf {

/// The one door through which every input source (SDL, scripts, the bot) writes its events
/// into `Input`, so that a recorder sees all of them, in order. What is derived from them (the
/// pointer that keys and sticks drive) is not an event and is made again on replay.
class InputFeed {
public:
    using Listener = std::function<void(const ScriptedEvent&)>;

    /// Writes one event into `Input`: pointer events drive mouse button 0; a key tap only presses
    /// (its release is the script's business).
    static void Apply(const ScriptedEvent& event);
    /// The one listener told of every applied event (the recorder); empty: none.
    static void SetListener(Listener listener);
};

} // namespace bf
