#include "engine/ui/UiWidgetTypes.h"

#include "engine/ui/Animator.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/MirrorLayout.h"
#include "engine/ui/OrientedScale.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RowLayout.h"
#include "engine/ui/Text.h"

namespace bf {
void RegisterUiWidgetTypes() {
    Canvas::RegisterType();
    RectTransform::RegisterType();
    Graphic::RegisterType();
    Image::RegisterType();
    Text::RegisterType();
    Button::RegisterType();
    BackButton::RegisterType();
    Animator::RegisterType();
    EventSystem::RegisterType();
    MirrorLayout::RegisterType();
    OrientedScale::RegisterType();
    RowLayout::RegisterType();
}

} // namespace bf
