#pragma once

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace bf {

/// Renders one camera alone (alpha kept, so a camera clearing to transparent gives a
/// transparent picture) into "Screenshot_<date and time>.png" when its key goes down.
class TakeTransparentScreenShot : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    Key mTakeKey = Key::Unknown;
    /// Size factor of the picture.
    int mSize = 1;
    /// The camera that is rendered.
    Ref<Camera> mCamera;

    void Update() override;
};

} // namespace bf
