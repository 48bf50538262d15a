#include "shooting/range/Projectile.h"

#include "engine/core/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace bf {

void Projectile::Start() { Object::Destroy(&gameObject(), cLifetime); }

void Projectile::RegisterType() {
    TypeRegistry::Register<Projectile>("Projectile");
}

} // namespace bf
