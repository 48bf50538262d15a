#include "structure/StructureTypes.h"

#include "structure/BallContrller.h"
#include "structure/BlastEffects.h"
#include "structure/FortFraming.h"
#include "structure/HitBox.h"
#include "structure/HitBoxContrller.h"
#include "structure/ModelContrller.h"
#include "structure/Scenery.h"
#include "structure/StructureBuilder.h"

namespace bf {

void RegisterStructureTypes() {
    BallContrller::RegisterType();
    BlastEffects::RegisterType();
    FortFraming::RegisterType();
    HitBox::RegisterType();
    HitBoxContrller::RegisterType();
    ModelContrller::RegisterType();
    Scenery::RegisterType();
    StructureBuilder::RegisterType();
}

} // namespace bf
