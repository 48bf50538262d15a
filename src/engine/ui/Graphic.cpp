#include "engine/ui/Graphic.h"

#include "engine/core/ActiveList.h"
#include "engine/core/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace bf {

Graphic::~Graphic() { ActiveList<Graphic>::Remove(this); }
void Graphic::OnEnable() { ActiveList<Graphic>::Add(this); }
void Graphic::OnDisable() { ActiveList<Graphic>::Remove(this); }
const std::vector<Graphic*>& Graphic::All() { return ActiveList<Graphic>::Items(); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::RegisterType() {
    TypeRegistry::Register<Graphic>().Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget)
        .Field("raycastPadding", &Graphic::raycastPadding);
}

} // namespace bf
