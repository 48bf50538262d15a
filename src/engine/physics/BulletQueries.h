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
    bool Raycast(btDbvtBroadphase& broadphase, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit* nearest, std::vector<RaycastHit>* all);
    /// Appends every collider touching or inside the sphere to `out`, in creation order.
    void OverlapSphere(btBroadphaseInterface& broadphase, const glm::vec3& center, float radius, uint32_t layerMask,
                       QueryTriggerInteraction triggers, std::vector<Collider*>& out);

    /// From now on a ray lying wholly inside the box takes its candidates from the leaves
    /// gathered by one pass over the box (see `Physics::QueryRegion`).
    void OpenRegion(const glm::vec3& min, const glm::vec3& max);
    void CloseRegion();

private:
    /// What tells whether the broadphase's leaves may have changed: every proxy made bumps
    /// the id, every leaf moved counts an update or changes a tree's leaf count.
    struct TreeStamp {
        int ids = 0;
        unsigned updates = 0;
        int movingLeaves = 0;
        int fixedLeaves = 0;
        bool operator==(const TreeStamp&) const = default;
    };
    struct Region {
        bool open = false;
        bool gathered = false;
        /// More leaves than a walk would cost: rays walk the tree as without a region.
        bool crowded = false;
        btVector3 min, max;
        TreeStamp stamp;
        std::vector<const btDbvtProxy*> proxies;
    };

    static TreeStamp StampOf(const btDbvtBroadphase& broadphase);
    /// True when the region answers the ray from `from` to `to`; gathers its leaves first if
    /// the tree changed since.
    bool RegionCovers(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to);

    /// Calls `consider` for each collider the candidate objects stand for.
    template <class Consider>
    void ForEachCandidate(Consider&& consider) const;

    std::vector<const btCollisionObject*> mCandidates;
    Region mRegion;
};

} // namespace bf
