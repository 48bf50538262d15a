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
// A region's leaves are each tested against every ray in it: past this many a tree walk,
// which skips whole branches, is the cheaper.
constexpr size_t cRegionMostLeaves = 24;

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

struct CollectProxies : btBroadphaseAabbCallback {
    std::vector<const btDbvtProxy*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btDbvtProxy*>(proxy));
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

bool PhysicsWorld::Queries::Raycast(btDbvtBroadphase& broadphase, const glm::vec3& origin, const glm::vec3& direction,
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
    if (RegionCovers(broadphase, from, to)) {
        // The walk takes a leaf whose box the ray crosses, by this very test; a box holding it
        // is crossed too, so testing the leaves alone finds the same ones.
        const btVector3 none(0.0f, 0.0f, 0.0f);
        for (const btDbvtProxy* proxy : mRegion.proxies) {
            btVector3 bounds[2] = {proxy->leaf->volume.Mins() - none, proxy->leaf->volume.Maxs() - none};
            btScalar tmin = 1.0f;
            if (btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, bounds, tmin, 0.0f, reach))
                mCandidates.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
    } else {
        broadphase.rayTest(from, to, callback);
    }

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

void PhysicsWorld::Queries::OpenRegion(const glm::vec3& min, const glm::vec3& max) {
    mRegion.open = true;
    mRegion.gathered = false;
    mRegion.min = ToBt(glm::min(min, max));
    mRegion.max = ToBt(glm::max(min, max));
}

void PhysicsWorld::Queries::CloseRegion() {
    mRegion.open = false;
    mRegion.gathered = false;
    mRegion.proxies.clear();
}

PhysicsWorld::Queries::TreeStamp PhysicsWorld::Queries::StampOf(const btDbvtBroadphase& broadphase) {
    return {broadphase.m_gid, broadphase.m_updates_call, broadphase.m_sets[0].m_leaves, broadphase.m_sets[1].m_leaves};
}

bool PhysicsWorld::Queries::RegionCovers(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to) {
    if (!mRegion.open)
        return false;
    // A little room for the rounding of the ray's end, which is found again from its direction.
    const btVector3 farCorner = mRegion.min.absolute();
    btVector3 extent = mRegion.max.absolute();
    extent.setMax(farCorner);
    const btScalar r = 1.0e-2f + 1.0e-5f * extent[extent.maxAxis()];
    const btVector3 room(r, r, r);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const btVector3 inMin = mRegion.min - room, inMax = mRegion.max + room;
    if (lo.x() < inMin.x() || lo.y() < inMin.y() || lo.z() < inMin.z() || hi.x() > inMax.x() || hi.y() > inMax.y() || hi.z() > inMax.z())
        return false;
    const TreeStamp stamp = StampOf(broadphase);
    if (!mRegion.gathered || !(mRegion.stamp == stamp)) {
        // Gathered with twice the room, so a leaf the ray touches right at the edge is there.
        mRegion.proxies.clear();
        CollectProxies callback;
        callback.out = &mRegion.proxies;
        broadphase.aabbTest(inMin - room, inMax + room, callback);
        mRegion.gathered = true;
        mRegion.crowded = mRegion.proxies.size() > cRegionMostLeaves;
        mRegion.stamp = stamp;
    }
    return !mRegion.crowded;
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
