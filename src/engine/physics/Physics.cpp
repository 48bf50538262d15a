#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace bf {

glm::vec3 Physics::gravity{0.0f, -9.81f, 0.0f};

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Active().Raycast(origin, direction, maxDistance, layerMask, triggers, &hit, nullptr);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return PhysicsWorld::Active().Raycast(origin, direction, maxDistance, layerMask, triggers, &hit, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    PhysicsWorld::Active().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr, &hits);
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

size_t Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::vector<RaycastHit>& hits, float maxDistance,
                          uint32_t layerMask, QueryTriggerInteraction triggers) {
    hits.clear();
    PhysicsWorld::Active().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr, &hits);
    return hits.size();
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit, uint32_t layerMask, QueryTriggerInteraction triggers) {
    glm::vec3 delta = end - start;
    float length = glm::length(delta);
    if (!(length > 0.0f))
        return false;
    return Raycast(start, delta, hit, length, layerMask, triggers);
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, uint32_t layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> colliders;
    OverlapSphere(center, radius, colliders, layerMask, triggers);
    return colliders;
}

size_t Physics::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& colliders, uint32_t layerMask,
                              QueryTriggerInteraction triggers) {
    colliders.clear();
    PhysicsWorld::Active().OverlapSphere(center, radius, layerMask, triggers, colliders);
    return colliders.size();
}

Physics::QueryRegion::QueryRegion(const glm::vec3& min, const glm::vec3& max) : mWorld(&PhysicsWorld::Active()) {
    mWorld->OpenQueryRegion(min, max);
}

Physics::QueryRegion::~QueryRegion() { mWorld->CloseQueryRegion(); }

} // namespace bf
