#pragma once

#include "engine/core/Behaviour.h"

namespace bf {

/// Keeps its (root) object alive when another scene is loaded in single mode.
class DonotDestory : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    void Awake() override;
};

} // namespace bf
