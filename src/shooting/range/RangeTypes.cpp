#include "shooting/range/RangeTypes.h"

#include "shooting/range/AutoShoot.h"
#include "shooting/range/Fracture.h"
#include "shooting/range/Projectile.h"
#include "shooting/range/Target.h"
#include "shooting/range/TargetMovement.h"
#include "shooting/range/TargetSpawn.h"

namespace bf {

void RegisterRangeTypes() {
    AutoShoot::RegisterType();
    Target::RegisterType();
    TargetMovement::RegisterType();
    TargetSpawn::RegisterType();
    Projectile::RegisterType();
    Fracture::RegisterType();
}

} // namespace bf
