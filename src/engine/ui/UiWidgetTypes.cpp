#include "engine/ui/UiWidgetTypes.h"

#include "engine/scene/EnumNames.h"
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

// Sprites are no component of their own; images, materials and game fields all name them.
void RegisterSpriteNames() {
    EnumNames<SpriteId>::Table sprites;
    for (int i = 0; i < static_cast<int>(SpriteId::Count); ++i)
        sprites.emplace_back(Sprites::Name(static_cast<SpriteId>(i)), static_cast<SpriteId>(i));
    EnumNames<SpriteId>::Set(std::move(sprites));
}

} // namespace

void RegisterUiWidgetTypes() {
    RegisterSpriteNames();
    Canvas::RegisterType();
    RectTransform::RegisterType();
    Graphic::RegisterType();
    Image::RegisterType();
    Text::RegisterType();
    Button::RegisterType();
    Animator::RegisterType();
    EventSystem::RegisterType();
}

} // namespace bf
