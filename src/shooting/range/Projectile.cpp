#include "shooting/range/Projectile.h"

#include "engine/core/GameObject.h"

namespace bf {

void Projectile::Start() { Object::Destroy(&gameObject(), cLifetime); }

} // namespace bf
