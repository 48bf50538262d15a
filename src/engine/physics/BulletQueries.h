#pragma once

// Private to the physics adapter: ray casts and overlap tests on Bullet's broadphase.

#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace bf {

/// Finds the candidates of a query in the broadphase and tests each collider exactly. The
/// world is brought up to date before a query runs.
class PhysicsWorld::Queries {
public:
    /// False for a query that can hit nothing (no direction, no length): it runs no sync.
    static bool Accepts(const glm::vec3& direction, float maxDistance);
    static bool Accepts(float radius);

    /// The nearest hit and/or every hit along a ray with a non-zero direction.
    bool Raycast(btBroadphaseInterface& broadphase, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit* nearest, std::vector<RaycastHit>* all);
    /// Appends every collider touching or inside the sphere to `out`, in creation order.
    void OverlapSphere(btBroadphaseInterface& broadphase, const glm::vec3& center, float radius, uint32_t layerMask,
                       QueryTriggerInteraction triggers, std::vector<Collider*>& out);

private:
    /// Calls `consider` for each collider the candidate objects stand for.
    template <class Consider>
    void ForEachCandidate(Consider&& consider) const;

    std::vector<const btCollisionObject*> mCandidates;
};

} // namespace bf
