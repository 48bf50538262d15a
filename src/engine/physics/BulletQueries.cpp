#include "engine/physics/BulletQueries.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletCollisionFilter.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace bf {
namespace {

// Rays without a length stop here, well past any level.
constexpr float cFarDistance = 1.0e5f;

bool InMask(const Collider& collider, uint32_t layerMask) {
    int layer = collider.gameObject().layer;
    return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) != 0;
}

struct CollectRay : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct CollectAabb : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

} // namespace

bool PhysicsWorld::Queries::Accepts(const glm::vec3& direction, float maxDistance) {
    float length = glm::length(direction);
    return length > 0.0f && std::isfinite(length) && maxDistance >= 0.0f;
}

bool PhysicsWorld::Queries::Accepts(float radius) { return radius >= 0.0f && std::isfinite(radius); }

template <class Consider>
void PhysicsWorld::Queries::ForEachCandidate(Consider&& consider) const {
    for (const btCollisionObject* object : mCandidates) {
        if (object->getUserIndex() == cKindCollider)
            consider(static_cast<Collider*>(object->getUserPointer()));
        else if (object->getUserIndex() == cKindBody)
            for (Collider* c : static_cast<Rigidbody*>(object->getUserPointer())->mColliders)
                consider(c);
    }
}

bool PhysicsWorld::Queries::Raycast(btBroadphaseInterface& broadphase, const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit* nearest,
                                    std::vector<RaycastHit>* all) {
    glm::vec3 unit = direction / glm::length(direction);
    float reach = std::min(maxDistance, cFarDistance);
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + unit * reach);

    mCandidates.clear();
    CollectRay callback;
    callback.out = &mCandidates;
    for (int i = 0; i < 3; ++i) {
        callback.m_rayDirectionInverse[i] = unit[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / unit[i];
        callback.m_signs[i] = callback.m_rayDirectionInverse[i] < 0.0f;
    }
    callback.m_lambda_max = reach;
    broadphase.rayTest(from, to, callback);

    bool any = false;
    Ray ray{origin, unit};
    ForEachCandidate([&](Collider* c) {
        if (!InMask(*c, layerMask) || (c->mSyncedTrigger && triggers == QueryTriggerInteraction::Ignore))
            return;
        RaycastHit hit;
        if (!c->Raycast(ray, hit, reach))
            return;
        if (all != nullptr)
            all->push_back(hit);
        if (nearest != nullptr &&
            (!any || hit.distance < nearest->distance ||
             (hit.distance == nearest->distance && hit.collider->GetInstanceID() < nearest->collider->GetInstanceID())))
            *nearest = hit;
        any = true;
    });
    if (all != nullptr)
        std::sort(all->begin(), all->end(), [](const RaycastHit& a, const RaycastHit& b) {
            return a.distance != b.distance ? a.distance < b.distance : a.collider->GetInstanceID() < b.collider->GetInstanceID();
        });
    return any;
}

void PhysicsWorld::Queries::OverlapSphere(btBroadphaseInterface& broadphase, const glm::vec3& center, float radius, uint32_t layerMask,
                                          QueryTriggerInteraction triggers, std::vector<Collider*>& result) {
    const auto first = static_cast<std::ptrdiff_t>(result.size());
    mCandidates.clear();
    CollectAabb callback;
    callback.out = &mCandidates;
    broadphase.aabbTest(ToBt(center - glm::vec3(radius)), ToBt(center + glm::vec3(radius)), callback);
    ForEachCandidate([&](Collider* c) {
        if (!InMask(*c, layerMask) || (c->mSyncedTrigger && triggers == QueryTriggerInteraction::Ignore))
            return;
        if (glm::length(c->ClosestPoint(center) - center) <= radius)
            result.push_back(c);
    });
    std::sort(result.begin() + first, result.end(), [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}

} // namespace bf
