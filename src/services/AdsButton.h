#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <vector>

namespace bf {

/// Restyles a rewarded-video button every frame by swapping its sprite and tinting its
/// images and texts, by whether a video is ready.
class AdsButton : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The image whose sprite is swapped.
    Ref<Image> mImage;
    /// The sprite while a video is ready.
    SpriteId mHasAdsSprite = SpriteId::Button;
    /// The sprite while none is.
    SpriteId mNoAdsSprite = SpriteId::Button;
    /// Images and texts to tint.
    std::vector<Ref<Image>> mImageColor;
    std::vector<Ref<Text>> mTextColor;
    /// Tint while a video is ready.
    glm::vec4 mLightColor{0.5f, 0.5f, 0.5f, 1.0f};
    /// Tint while none is.
    glm::vec4 mDarkColor{0.5f, 0.5f, 0.5f, 1.0f};

    void Update() override;
};

} // namespace bf
