#include "engine/EngineTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiWidgetTypes.h"

namespace bf {

void RegisterEngineTypes() {
    // Transform is built into every object (the entry's position, rotation and scale).
    RegisterAudioTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterUiWidgetTypes();
}

} // namespace bf
