#include "shooting/RotateSelf.h"

#include "engine/core/Transform.h"

namespace bf {

void RotateSelf::Update() { transform().RotateAround(mAroundWhere->position(), mAxe, mSpeed); }

} // namespace bf
