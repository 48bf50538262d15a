#pragma once

#include "engine/core/Object.h"

#include <string>

namespace bf {

/// The instance behind a singleton pointer that a call cannot do without; a missing one
/// throws `NullReferenceError` ("MainUI is missing", logged by the frame loop) instead of
/// being dereferenced.
template <typename T>
T& Require(T* instance, const char* what) {
    if (instance == nullptr)
        throw NullReferenceError(std::string(what) + " is missing");
    return *instance;
}

} // namespace bf
