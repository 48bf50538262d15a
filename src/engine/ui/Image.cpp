#include "engine/ui/Image.h"

#include "engine/scene/EnumNames.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace bf {

void Image::SetFillAmount(float amount) { mFillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::RegisterType() {
    EnumNames<ImageType>::Set({{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    EnumNames<FillMethod>::Set(
        {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}});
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
}

} // namespace bf
