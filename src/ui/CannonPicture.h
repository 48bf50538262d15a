#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

#include <glm/glm.hpp>

#include <vector>

namespace bf {

/// A cannon drawn from UI primitives, seen from the side: base, optional wheels, mount,
/// barrel with bands and a muzzle ring, and the hub. It sits on an object with an `Image`
/// (sprite `None`) whose colour tints every part, so the picture turns into a black
/// silhouette when that image is coloured black. Measures are the model's, in world units;
/// every picture uses the same scale, so a longer barrel looks longer.
class CannonPicture : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Barrel length, world units.
    float mBarrelLength = 1.6f;
    /// Barrel thickness, world units.
    float mBarrelThickness = 0.45f;
    /// Barrel elevation in degrees.
    float mElevation = 15.0f;
    /// Base width, world units.
    float mBaseWidth = 1.8f;
    /// Base height, world units.
    float mBaseHeight = 0.4f;
    /// Bands on the barrel besides the muzzle ring (0 to 2).
    int mBands = 0;
    /// A wheeled carriage instead of a round base.
    bool mWheels = false;
    /// Colour of the barrel.
    glm::vec4 mBarrelColor{0.18f, 0.2f, 0.22f, 1.0f};
    /// Colour of the bands and the muzzle ring.
    glm::vec4 mBandColor{0.79f, 0.64f, 0.15f, 1.0f};
    /// Colour of the hub and the wheels.
    glm::vec4 mHubColor{0.23f, 0.25f, 0.27f, 1.0f};
    /// Colour of the mount between base and hub.
    glm::vec4 mMountColor{0.36f, 0.38f, 0.42f, 1.0f};
    /// Colour of the base.
    glm::vec4 mBaseColor{0.29f, 0.31f, 0.34f, 1.0f};

    /// Draws the parts.
    void Awake() override;
    /// Redraws when the size changed and follows the host image's colour.
    void LateUpdate() override;

    /// Takes over another picture's look and redraws.
    void CopyLook(const CannonPicture& other);
    /// Builds or updates the parts for the current look and size.
    void Rebuild();
    /// The parts' colours follow the host image's colour (part colour times host colour).
    void ApplyTint();
    /// The drawn parts, in drawing order (inactive ones included).
    std::vector<Image*> Parts() const;

    /// Shows `from`'s picture on `to`: the sprite, and the drawn cannon when both carry one.
    static void CopySprite(const Image& from, Image& to);

private:
    struct Part {
        Ref<Image> image;
        glm::vec4 color{1.0f};
    };
    Image& MakePart(const char* name, Transform& parent, SpriteId sprite, ImageType type);
    void SetPart(size_t index, const glm::vec4& color, bool visible);

    std::vector<Part> mParts;
    glm::vec2 mLaidOutSize{-1.0f};
};

} // namespace bf
