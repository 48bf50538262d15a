#pragma once

#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <vector>

namespace bf {

class Collider;
class PhysicsWorld;

/// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

/// Queries against the physics world of the active scene (the engine's shared one unless that
/// scene has its own; a component that knows its scene asks `PhysicsWorld::Of`). They see every active, enabled collider
/// whose object's layer is in `layerMask` (bit n = layer n), at its transform's current pose,
/// and skip triggers unless asked. Rays report no hit on a collider they start inside.
class Physics {
public:
    /// Layer 2, "Ignore Raycast".
    static constexpr int cIgnoreRaycastLayer = 2;
    /// Every layer but "Ignore Raycast".
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << cIgnoreRaycastLayer);
    static constexpr uint32_t AllLayers = ~0u;
    static constexpr float cInfinity = std::numeric_limits<float>::infinity();

    /// World gravity in m/s²; changes apply from the next step.
    static glm::vec3 gravity;

    /// The nearest hit along the ray within `maxDistance`; `direction` need not be unit length.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance = cInfinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    /// True when anything is hit, without the details.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = cInfinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = cInfinity, uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    /// Every collider the ray hits within `maxDistance`, one hit each, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = cInfinity,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = cInfinity, uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    /// The same into `hits` (cleared first; its capacity is kept, so a reused buffer allocates
    /// nothing); returns the number of hits.
    static size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::vector<RaycastHit>& hits, float maxDistance = cInfinity,
                             uint32_t layerMask = DefaultRaycastLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    /// The first hit on the segment from `start` to `end`.
    static bool Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit, uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Linecast(const glm::vec3& start, const glm::vec3& end, uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    /// Every collider touching or inside the sphere, in creation order of the colliders.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    /// The same into `colliders` (cleared first; a reused buffer allocates nothing); returns their number.
    static size_t OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& colliders, uint32_t layerMask = AllLayers,
                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    /// While alive, rays and line tests of the active world lying wholly inside the box from
    /// `min` to `max` find their candidates among the few leaves of one pass over the box, not
    /// by a tree walk each: for many short tests in one place. Their answers are unchanged.
    /// One region at a time: the one opened last is the one, and closing it ends it.
    class QueryRegion {
    public:
        /// Opens the region on the active world.
        QueryRegion(const glm::vec3& min, const glm::vec3& max);
        /// Closes it.
        ~QueryRegion();
        QueryRegion(const QueryRegion&) = delete;
        QueryRegion& operator=(const QueryRegion&) = delete;

    private:
        PhysicsWorld* mWorld;
    };
};

} // namespace bf
