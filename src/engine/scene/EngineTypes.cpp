#include "engine/scene/EngineTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"

namespace bf {
namespace {

void RegisterUiWidgets() {
    EnumNames<SpriteId>::Table sprites;
    for (int i = 0; i < static_cast<int>(SpriteId::Count); ++i)
        sprites.emplace_back(Sprites::Name(static_cast<SpriteId>(i)), static_cast<SpriteId>(i));
    EnumNames<SpriteId>::Set(std::move(sprites));
    EnumNames<ImageType>::Set({{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    EnumNames<FillMethod>::Set(
        {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}});
    EnumNames<TextAnchor>::Set({{"UpperLeft", TextAnchor::UpperLeft},
                                {"UpperCenter", TextAnchor::UpperCenter},
                                {"UpperRight", TextAnchor::UpperRight},
                                {"MiddleLeft", TextAnchor::MiddleLeft},
                                {"MiddleCenter", TextAnchor::MiddleCenter},
                                {"MiddleRight", TextAnchor::MiddleRight},
                                {"LowerLeft", TextAnchor::LowerLeft},
                                {"LowerCenter", TextAnchor::LowerCenter},
                                {"LowerRight", TextAnchor::LowerRight}});
    TypeRegistry::Register<Canvas>()
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
    // Setters run in the order the file writes them; anchors before position reads naturally.
    TypeRegistry::Register<RectTransform>()
        .Property("anchorMin", &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::SetPivot)
        .Property("anchoredPosition", &RectTransform::SetAnchoredPosition)
        .Property("sizeDelta", &RectTransform::SetSizeDelta);
    TypeRegistry::Register<Graphic>().Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    TypeRegistry::Register<Image>()
        .Inherit("Graphic")
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Property("fillAmount", &Image::SetFillAmount);
    TypeRegistry::Register<Text>()
        .Inherit("Graphic")
        .Property("text", &Text::SetText)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("wrap", &Text::wrap)
        .Field("bestFit", &Text::bestFit)
        .Field("outline", &Text::outline)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("shadow", &Text::shadow);
    TypeRegistry::Register<Button>()
        .Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("pressedScale", &Button::pressedScale);
    TypeRegistry::Register<Animator>().Field("speed", &Animator::speed);
    TypeRegistry::Register<EventSystem>();
}

} // namespace

void RegisterEngineTypes() {
    // Transform is built into every object (the entry's position, rotation and scale).
    RegisterAudioTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterUiWidgets();
}

} // namespace bf
