#include "shooting/RotateSelf.h"

#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace bf {

void RotateSelf::Update() { transform().RotateAround(mAroundWhere->position(), mAxe, mSpeed); }

void RotateSelf::RegisterType() {
    TypeRegistry::Register<RotateSelf>("RotateSelf")
        .Field("mAroundWhere", &RotateSelf::mAroundWhere)
        .Field("mAxe", &RotateSelf::mAxe)
        .Field("mSpeed", &RotateSelf::mSpeed);
}

} // namespace bf
