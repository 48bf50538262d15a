#pragma once

#include "engine/core/Behaviour.h"

namespace bf {

/// A configuration step run by `ConfigManager` when it starts.
class CSVConverter : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Runs the step; does nothing in the base class.
    virtual void OnLoadedConverter() {}
};

} // namespace bf
