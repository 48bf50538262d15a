/*
 * Draws a cannon as a small tree of UI images under the host object and keeps it fitted to the
 * host's box. Rebuild finds or creates the parts, lays them out in model units scaled to the box
 * and stores their own colours in mParts. ApplyTint then multiplies those colours by the host
 * image's colour. LateUpdate repeats the layout when the box size changes and the tint on each
 * call, while a change to the look fields needs a call to Rebuild.
 */
#include "ui/CannonPicture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace bf {
namespace {

// Every picture shares one frame in model units, so the cannons compare by size.
constexpr float cFrameWidth = 4.0f;
constexpr float cFrameHeight = 2.4f;
// Where the hub sits in that frame, from its left edge and from the ground.
constexpr float cHubX = 1.2f;
constexpr float cMountHeight = 0.7f;
constexpr float cHubDiameter = 0.85f;
constexpr float cGround = 0.1f;

// Indices into mParts; cPartCount has to stay last because it sizes that vector.
enum PartIndex : size_t { cBase, cWheelBack, cWheelFront, cMount, cBarrel, cBand1, cBand2, cMuzzle, cHub, cPartCount };

glm::vec4 Darker(const glm::vec4& colour, float factor) { return {colour.r * factor, colour.g * factor, colour.b * factor, colour.a}; }

void Place(Image& part, glm::vec2 centre, glm::vec2 size) {
    // Both anchors sit at the host's lower left corner, so centre is measured from there, and the
    // pivot makes it the middle of the part.
    RectTransform& box = *part.GetComponent<RectTransform>();
    box.Set({0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, centre, size);
}

// A band across the barrel at a share of its length; it turns with the barrel.
void PlaceBand(Image& part, float from, float to, float overhang) {
    RectTransform& box = *part.GetComponent<RectTransform>();
    // The anchors are shares of the barrel's box and the size is zero, so the band stretches with
    // the barrel. For the muzzle, 0.9 to 0.98 of a 1.6 barrel runs from 1.44 to 1.568, standing
    // out by 14% of the thickness on either side.
    box.Set({from, -overhang}, {to, 1.0f + overhang}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
}

} // namespace

void CannonPicture::Awake() { Rebuild(); }

void CannonPicture::LateUpdate() {
    if (auto* box = GetComponent<RectTransform>(); box != nullptr && box->rect().size() != mLaidOutSize)
        Rebuild();
    // Repeated on each call because the host's colour can be changed from outside without notice,
    // as CannonPanelItem does when it blackens a locked cannon.
    ApplyTint();
}

// Copies the look but neither size nor host colour: Rebuild fits the cannon to this object's own
// box, and the tint remains its own. A new look field has to be added here as well.
void CannonPicture::CopyLook(const CannonPicture& other) {
    mBarrelLength = other.mBarrelLength;
    mBarrelThickness = other.mBarrelThickness;
    mElevation = other.mElevation;
    mBaseWidth = other.mBaseWidth;
    mBaseHeight = other.mBaseHeight;
    mBands = other.mBands;
    mWheels = other.mWheels;
    mBarrelColor = other.mBarrelColor;
    mBandColor = other.mBandColor;
    mHubColor = other.mHubColor;
    mMountColor = other.mMountColor;
    mBaseColor = other.mBaseColor;
    Rebuild();
}

Image& CannonPicture::MakePart(const char* name, Transform& parent, SpriteId sprite, ImageType type) {
    // Looking the part up by name first lets Rebuild run repeatedly without piling up duplicate
    // children.
    Transform* existing = parent.Find(name);
    GameObject* object = existing != nullptr ? &existing->gameObject() : RectTransform::CreateObject(name, &parent);
    Image* image = object->GetComponent<Image>();
    if (image == nullptr)
        image = object->AddComponent<Image>();
    image->sprite = sprite;
    image->type = type;
    // Parts do not take pointer hits, so they cannot get in the way of taps meant for what lies
    // beneath them.
    image->raycastTarget = false;
    return *image;
}

// Stores the untinted colour only; the image gets its final colour in ApplyTint.
void CannonPicture::SetPart(size_t index, const glm::vec4& color, bool visible) {
    mParts[index].color = color;
    mParts[index].image->gameObject().SetActive(visible);
}

void CannonPicture::Rebuild() {
    Transform& host = transform();
    mParts.assign(cPartCount, Part{});
    mParts[cBase].image = &MakePart("Base", host, SpriteId::RoundedPanel, ImageType::Sliced);
    mParts[cWheelBack].image = &MakePart("WheelBack", host, SpriteId::Circle, ImageType::Simple);
    mParts[cWheelFront].image = &MakePart("WheelFront", host, SpriteId::Circle, ImageType::Simple);
    mParts[cMount].image = &MakePart("Mount", host, SpriteId::White, ImageType::Simple);
    // The barrel has to exist before the bands and the muzzle ring, which are its children and so
    // turn with it.
    Image& barrel = MakePart("Barrel", host, SpriteId::Bar, ImageType::Sliced);
    mParts[cBarrel].image = &barrel;
    mParts[cBand1].image = &MakePart("Band1", barrel.transform(), SpriteId::White, ImageType::Simple);
    mParts[cBand2].image = &MakePart("Band2", barrel.transform(), SpriteId::White, ImageType::Simple);
    mParts[cMuzzle].image = &MakePart("Muzzle", barrel.transform(), SpriteId::White, ImageType::Simple);
    mParts[cHub].image = &MakePart("Hub", host, SpriteId::Circle, ImageType::Simple);

    glm::vec2 size{0.0f};
    if (auto* box = GetComponent<RectTransform>())
        size = box->rect().size();
    mLaidOutSize = size;
    // The smaller ratio makes the whole frame fit. A box of 200 by 100 allows 50 by width and
    // about 41.7 by height, so 41.7 is used and the frame is about 167 wide.
    float scale = std::min(size.x / cFrameWidth, size.y / cFrameHeight);
    // Splits the leftover space evenly, about 16.7 on either side in that example.
    glm::vec2 frameOrigin = (size - glm::vec2(cFrameWidth, cFrameHeight) * scale) * 0.5f;
    // Converts model units to a position in the box, with x counted from the hub and y from the
    // ground.
    auto at = [&](float x, float y) { return frameOrigin + glm::vec2(cHubX + x, cGround + y) * scale; };

    float hubY = mBaseHeight + cMountHeight;
    Place(*mParts[cBase].image, at(0.0f, mBaseHeight * 0.5f), glm::vec2(mBaseWidth, mBaseHeight) * scale);
    // With a base height of 0.4 the wheel is 0.68 across and its centre lies at 0.306, so it dips
    // 0.034 below the ground line, within the 0.1 margin of cGround.
    float wheel = mBaseHeight * 1.7f;
    Place(*mParts[cWheelBack].image, at(-mBaseWidth * 0.28f, wheel * 0.45f), glm::vec2(wheel) * scale);
    Place(*mParts[cWheelFront].image, at(mBaseWidth * 0.28f, wheel * 0.45f), glm::vec2(wheel) * scale);
    Place(*mParts[cMount].image, at(0.0f, mBaseHeight + cMountHeight * 0.5f), glm::vec2(0.9f, cMountHeight) * scale);
    Place(*mParts[cHub].image, at(0.0f, hubY), glm::vec2(cHubDiameter) * scale);

    // The barrel starts at the hub and turns about it.
    RectTransform& barrelBox = *barrel.GetComponent<RectTransform>();
    // The pivot is the middle of the barrel's rear edge, placed on the hub, so the elevation
    // swings the muzzle while the rear stays put.
    barrelBox.Set({0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.5f}, at(0.0f, hubY),
                  glm::vec2(mBarrelLength, mBarrelThickness) * scale);
    barrel.transform().SetLocalEulerAngles({0.0f, 0.0f, mElevation});
    PlaceBand(*mParts[cMuzzle].image, 0.9f, 0.98f, 0.14f);
    PlaceBand(*mParts[cBand1].image, 0.5f, 0.56f, 0.06f);
    PlaceBand(*mParts[cBand2].image, 0.3f, 0.36f, 0.06f);

    SetPart(cBase, mBaseColor, true);
    SetPart(cWheelBack, Darker(mHubColor, 0.8f), mWheels);
    SetPart(cWheelFront, mHubColor, mWheels);
    SetPart(cMount, mMountColor, true);
    SetPart(cBarrel, mBarrelColor, true);
    // Unused bands are deactivated rather than removed, so a later look with more bands can show
    // them again.
    SetPart(cBand1, mBandColor, mBands >= 1);
    SetPart(cBand2, mBandColor, mBands >= 2);
    SetPart(cMuzzle, mBandColor, true);
    SetPart(cHub, mHubColor, true);
    ApplyTint();
}

void CannonPicture::ApplyTint() {
    const Image* host = GetComponent<Image>();
    glm::vec4 tint = host != nullptr ? host->color : glm::vec4(1.0f);
    // Multiplies the stored colour, not the image's current one; otherwise the tint would compound
    // from frame to frame. A black host gives black parts, and a missing host image leaves the
    // colours as they are.
    for (Part& part : mParts)
        if (part.image)
            part.image->color = part.color * tint;
}

std::vector<Image*> CannonPicture::Parts() const {
    std::vector<Image*> parts;
    for (const Part& part : mParts)
        if (part.image)
            parts.push_back(part.image.get());
    return parts;
}

void CannonPicture::CopySprite(const Image& from, Image& to) {
    to.sprite = from.sprite;
    const auto* source = from.GetComponent<CannonPicture>();
    auto* target = to.GetComponent<CannonPicture>();
    // When either side lacks a drawn cannon, only the sprite is carried over. Copying a picture
    // onto itself is skipped, as it would just cause a needless rebuild.
    if (source != nullptr && target != nullptr && source != target)
        target->CopyLook(*source);
}

void CannonPicture::RegisterType() {
    // Only the look is registered; mParts and mLaidOutSize are derived from it and the box by
    // Rebuild.
    TypeRegistry::Register<CannonPicture>("CannonPicture")
        .Field("mBarrelLength", &CannonPicture::mBarrelLength)
        .Field("mBarrelThickness", &CannonPicture::mBarrelThickness)
        .Field("mElevation", &CannonPicture::mElevation)
        .Field("mBaseWidth", &CannonPicture::mBaseWidth)
        .Field("mBaseHeight", &CannonPicture::mBaseHeight)
        .Field("mBands", &CannonPicture::mBands)
        .Field("mWheels", &CannonPicture::mWheels)
        .Field("mBarrelColor", &CannonPicture::mBarrelColor)
        .Field("mBandColor", &CannonPicture::mBandColor)
        .Field("mHubColor", &CannonPicture::mHubColor)
        .Field("mMountColor", &CannonPicture::mMountColor)
        .Field("mBaseColor", &CannonPicture::mBaseColor);
}

} // namespace bf
