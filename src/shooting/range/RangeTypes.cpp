#include "shooting/range/RangeTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "shooting/ProjectileThrow.h"
#include "shooting/range/AutoShoot.h"
#include "shooting/range/Fracture.h"
#include "shooting/range/Projectile.h"
#include "shooting/range/Target.h"
#include "shooting/range/TargetMovement.h"
#include "shooting/range/TargetSpawn.h"

namespace bf {

void RegisterRangeTypes() {
    TypeRegistry::Register<AutoShoot>("AutoShoot")
        .Field("target", &AutoShoot::target)
        .Field("projectile", &AutoShoot::projectile)
        .Field("shootPoint", &AutoShoot::shootPoint)
        .Field("limit", &AutoShoot::limit);
    TypeRegistry::Register<Target>("Target");
    TypeRegistry::Register<TargetMovement>("TargetMovement")
        .Field("start", &TargetMovement::start)
        .Field("goal", &TargetMovement::goal)
        .Field("speed", &TargetMovement::speed);
    TypeRegistry::Register<TargetSpawn>("TargetSpawn")
        .Field("target", &TargetSpawn::target)
        .Field("auto", &TargetSpawn::auto_);
    TypeRegistry::Register<Projectile>("Projectile");
    TypeRegistry::Register<Fracture>("Fracture").Field("fracturedObject", &Fracture::fracturedObject);
}

} // namespace bf
