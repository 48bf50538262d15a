#include "shooting/range/AutoShoot.h"

#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "shooting/ProjectileThrow.h"

namespace bf {

void AutoShoot::Start() { timer = 0.0f; }

void AutoShoot::Update() {
    // Without a target the timer keeps running, so a new target is fired at at once.
    timer += Time::deltaTime();
    if (timer >= limit && target) {
        timer = 0.0f;
        shootPoint->ShootAtObject(projectile, target->transform().position());
    }
}

void AutoShoot::RegisterType() {
    TypeRegistry::Register<AutoShoot>("AutoShoot")
        .Field("target", &AutoShoot::target)
        .Field("projectile", &AutoShoot::projectile)
        .Field("shootPoint", &AutoShoot::shootPoint)
        .Field("limit", &AutoShoot::limit);
}

} // namespace bf
