#include "engine/ui/Text.h"

#include "engine/scene/EnumNames.h"
#include "engine/scene/TypeRegistry.h"

namespace bf {

float Text::sSizeScale = 1.0f;

void Text::RegisterType() {
    EnumNames<TextAnchor>::Set({{"UpperLeft", TextAnchor::UpperLeft},
                                {"UpperCenter", TextAnchor::UpperCenter},
                                {"UpperRight", TextAnchor::UpperRight},
                                {"MiddleLeft", TextAnchor::MiddleLeft},
                                {"MiddleCenter", TextAnchor::MiddleCenter},
                                {"MiddleRight", TextAnchor::MiddleRight},
                                {"LowerLeft", TextAnchor::LowerLeft},
                                {"LowerCenter", TextAnchor::LowerCenter},
                                {"LowerRight", TextAnchor::LowerRight}});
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
}

} // namespace bf
