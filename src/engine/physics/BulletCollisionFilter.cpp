#include "engine/physics/BulletCollisionFilter.h"

#include "engine/physics/Collider.h"

namespace bf {

Rigidbody* OwnerBody(const btCollisionObject* object) {
    if (object->getUserIndex() == cKindBody)
        return static_cast<Rigidbody*>(object->getUserPointer());
    if (object->getUserIndex() == cKindCollider)
        return static_cast<Collider*>(object->getUserPointer())->attachedRigidbody();
    return nullptr;
}

bool CollisionFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 || (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
        return false;
    Rigidbody* a = OwnerBody(static_cast<const btCollisionObject*>(p0->m_clientObject));
    return a == nullptr || a != OwnerBody(static_cast<const btCollisionObject*>(p1->m_clientObject));
}

} // namespace bf
