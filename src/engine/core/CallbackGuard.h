#pragma once

#include <exception>

namespace bf {

class Component;

/// Runs the callbacks of components so that one that throws is logged with its behaviour
/// and the frame goes on.
class CallbackGuard {
public:
    /// Runs `f`, a callback named `callback` of `component`; an exception is logged, not passed on.
    template <typename F>
    static void Run(Component& component, const char* callback, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            LogError(component, callback, e.what());
        } catch (...) {
            LogError(component, callback, "unknown exception");
        }
    }
    /// Logs a failed callback with the component's type and object name.
    static void LogError(Component& component, const char* callback, const char* what);
};

} // namespace bf
