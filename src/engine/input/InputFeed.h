#pragma once

#include "engine/input/ScriptedInput.h"

#include <functional>
#include <string>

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
    /// Sets the listener of that name, told of every applied event after the ones set before
    /// it (the recorder, the shot links); an empty one removes it.
    static void SetListener(const std::string& name, Listener listener);
};

} // namespace bf
