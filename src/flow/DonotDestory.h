#pragma once

#include "engine/core/Behaviour.h"

namespace bf {

/// Keeps its (root) object alive when another scene is loaded in single mode.
class DonotDestory : public Behaviour {
public:
    void Awake() override;
};

} // namespace bf
