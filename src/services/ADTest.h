#pragma once

#include "engine/core/Behaviour.h"

namespace bf {

/// A hidden tap target: ten quick taps in a row open the ad network's diagnostic screen.
class ADTest : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Engine time (s) of the previous tap.
    float mLastClickTime = 0.0f;
    /// Quick taps counted.
    int mClickCount = 0;

    /// One tap; a tap within 0.3 s of the last counts, a slower one starts again.
    void OnClickADTest();
};

} // namespace bf
