#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace bf {

void RegisterPhysicsTypes() {
    Rigidbody::RegisterType();
    Collider::RegisterType();
    BoxCollider::RegisterType();
    SphereCollider::RegisterType();
    CapsuleCollider::RegisterType();
}

} // namespace bf
