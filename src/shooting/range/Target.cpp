#include "shooting/range/Target.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/scene/TypeRegistry.h"
#include "shooting/range/Projectile.h"

namespace bf {

void Target::OnCollisionEnter(const Collision& collision) {
    if (collision.gameObject != nullptr && collision.gameObject->CompareTag(Projectile::cTag))
        Object::Destroy(&gameObject());
}

void Target::RegisterType() {
    TypeRegistry::Register<Target>("Target");
}

} // namespace bf
