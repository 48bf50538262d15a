#pragma once

#include "engine/render/Sprites.h"
#include "engine/ui/Graphic.h"

namespace bf {

/// Simple: the sprite stretched over the rect. Sliced: corners kept, middle stretched
/// (panels, buttons). Filled: only `fillAmount` of the sprite drawn.
enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
/// Radial360: 0 bottom, 1 right, 2 top, 3 left.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

/// A UI image: a sprite from the atlas, tinted by its colour.
class Image : public Graphic {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    Image() = default;
    explicit Image(SpriteId spriteId, ImageType imageType = ImageType::Simple) : sprite(spriteId), type(imageType) {}

    SpriteId sprite = SpriteId::White;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// See `FillOrigin` for the meaning per method.
    int fillOrigin = 0;
    /// Radial fills run clockwise (true) or counter-clockwise.
    bool fillClockwise = true;
    /// Keeps the sprite's aspect ratio inside the rect (centred).
    bool preserveAspect = false;
    /// Scales the corners of a sliced sprite (2: corners twice as large).
    float pixelsPerUnitMultiplier = 1.0f;

    /// Share of a filled image that is drawn, always within 0..1 (NaN reads as 0).
    float fillAmount() const { return mFillAmount; }
    void SetFillAmount(float amount);

private:
    float mFillAmount = 1.0f;
};

} // namespace bf
