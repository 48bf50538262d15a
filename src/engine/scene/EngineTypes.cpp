#include "engine/scene/EngineTypes.h"

namespace bf {

void RegisterEngineTypes() {
    // Transform is built into every object (position, rotation, scale of the entry).
}

} // namespace bf
