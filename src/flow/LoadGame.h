#pragma once

#include "engine/core/Behaviour.h"

namespace bf {

/// The loading scene's behaviour: starts the loading bar and adds the main UI scene.
class LoadGame : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Fill speed of the bar in bar lengths per second, handed to the loading screen.
    float mLoadUISpeed = 1.0f;

    void Start() override;
};

} // namespace bf
