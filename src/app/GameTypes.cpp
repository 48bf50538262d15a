#include "app/GameTypes.h"

#include "engine/EngineTypes.h"
#include "flow/FlowTypes.h"
#include "services/GameSounds.h"
#include "services/ServicesTypes.h"
#include "shooting/ShootingTypes.h"
#include "shooting/range/RangeTypes.h"
#include "structure/StructureTypes.h"
#include "ui/CannonTypes.h"
#include "ui/GameSprites.h"
#include "ui/UiTypes.h"

namespace bf::app {

void RegisterGameTypes() {
    RegisterEngineTypes();
    RegisterShootingTypes();
    RegisterRangeTypes();
    RegisterStructureTypes();
    RegisterFlowTypes();
    RegisterUiTypes();
    RegisterCannonTypes();
    RegisterServicesTypes();
    GameSprites::Register();
    GameSounds::Register();
}

} // namespace bf::app
