#pragma once

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"

namespace bf {

/// Captures the screen into "Screenshot_<date and time>.png" in the working folder when its key
/// goes down.
class TakeScreenShot : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    Key mTakeKey = Key::Unknown;
    /// Size factor of the picture (2: twice the width and height).
    int mSize = 1;

    void Update() override;
};

} // namespace bf
