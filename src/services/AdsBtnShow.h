#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

namespace bf {

/// Restyles a rewarded-video button every frame: white with the spinner hidden while a video
/// is ready, greyed with the spinner turning while none is.
class AdsBtnShow : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The play symbol.
    Ref<Image> mVideoPlayIcon;
    /// The coin symbol.
    Ref<Image> mVideoCoinIcon;
    /// The caption.
    Ref<Text> mVideoText;
    /// The spinner; it carries a `RotateSelf2`.
    Ref<GameObject> mVideoWaitingCircle;
    /// The button itself; not changed here.
    Ref<Button> mVideoButton;
    /// The look while no video is ready.
    glm::vec4 mVideoFalseColor{203.0f / 255.0f, 203.0f / 255.0f, 203.0f / 255.0f, 1.0f};

    void Update() override;
};

} // namespace bf
